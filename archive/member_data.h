// A member's data as its lister can give it, for the member to be entered as an image
// or an archive of its own. Only members of the methods Dexlo decodes have it.
#pragma once

#include <cstdint>

namespace arch {

class MemberOutput;

enum class Unpacked {
    Complete,
    Damaged,       // the data broke off or failed its check: what came before (if any) is out
    TooLarge,      // more than the limit came: nothing is to be used
    NotUnpacked,   // not decoded here (a method libarchive does not decode): no damage
    Overlapping,   // its data lies in another member's, unpacked before: not again
    Stopped,       // the caller asked the work to stop: nothing is to be used
    Unrecognised,  // its first bytes show nothing it could be entered as: not entered
};

class MemberData {
public:
    virtual ~MemberData() = default;
    // Decompresses the member into out, stopping as soon as out says so (its bound).
    virtual Unpacked Unpack(MemberOutput& out) = 0;
};

}  // namespace arch
