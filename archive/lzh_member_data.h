// The data of an LZH member of a method Dexlo enters (-lh0-, -lh5-, -lh6-, -lh7-),
// decoded by libarchive from the member's own header on.
#pragma once

#include <cstdint>
#include <string_view>

#include "archive/lister.h"
#include "archive/member_data.h"

namespace arch {

class LzhMemberData final : public MemberData {
public:
    explicit LzhMemberData(ByteSource& source) : source_(source) {}
    // The member whose header starts at header and whose data ends at end.
    void Place(std::uint64_t header, std::uint64_t end) {
        header_ = header;
        end_ = end;
    }
    Unpacked Unpack(MemberOutput& out) override;

    static bool MethodDecoded(std::string_view method);

private:
    ByteSource& source_;
    std::uint64_t header_ = 0;
    std::uint64_t end_ = 0;
};

}  // namespace arch
