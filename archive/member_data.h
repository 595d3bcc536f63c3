// A member's data as its lister can give it, for the member to be entered as an image
// or an archive of its own. Only members of the methods Dexlo decodes have it.
#pragma once

#include <cstdint>

#include "platform/media/member_buffer.h"

namespace arch {

enum class Unpacked {
    Complete,
    Damaged,      // the data broke off or failed its check: what came before (if any) is out
    TooLarge,     // more than the limit came: nothing is to be used
    NotUnpacked,  // not decoded here (a method libarchive does not decode): no damage
    Overlapping,  // its data lies in another member's, unpacked before: not again
};

class MemberData {
public:
    virtual ~MemberData() = default;
    // Decompresses the member into out, stopping as soon as more than limit bytes come.
    virtual Unpacked Unpack(plat::MemberBuffer& out, std::uint64_t limit) = 0;
};

}  // namespace arch
