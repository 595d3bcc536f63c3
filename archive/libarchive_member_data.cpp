/*
 * Copies the data of the reader's current member into the buffer block by block, until libarchive
 * reports its end.
 */
#include "archive/libarchive_member_data.h"

#include <vector>

namespace arch {

Unpacked LibarchiveMemberData::Unpack(plat::MemberBuffer& out, std::uint64_t limit) {
    std::vector<std::uint8_t> block(std::size_t{64} * 1024);
    std::uint64_t made = 0;
    for (;;) {
        const la_ssize_t n = archive_read_data(reader_, block.data(), block.size());
        if (n == 0) return Unpacked::Complete;
        // A method libarchive does not decode fails before the first byte.
        if (n < 0) return made > 0 ? Unpacked::Damaged : Unpacked::NotUnpacked;
        const auto got = static_cast<std::uint64_t>(n);
        // With a limit of 100000, a first block of 65536 leaves room for 34464: exactly that many
        // still pass, one more is TooLarge.
        if (got > limit - made) return Unpacked::TooLarge;
        made += got;
        if (!out.Append(block.data(), static_cast<std::size_t>(got))) return Unpacked::Damaged;
    }
}

}  // namespace arch
