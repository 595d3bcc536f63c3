#include "archive/libarchive_member_data.h"

#include <vector>

#include "archive/member_output.h"

namespace arch {

Unpacked LibarchiveMemberData::Unpack(MemberOutput& out) {
    std::vector<std::uint8_t> block(std::size_t{64} * 1024);
    for (;;) {
        const la_ssize_t n = archive_read_data(reader_, block.data(), block.size());
        if (n == 0) return Unpacked::Complete;
        // A method libarchive does not decode fails before the first byte.
        if (n < 0) return out.Made() > 0 ? Unpacked::Damaged : Unpacked::NotUnpacked;
        if (!out.Put(block.data(), static_cast<std::size_t>(n))) return *out.Ended();
    }
}

}  // namespace arch
