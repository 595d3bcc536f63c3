/*
 * Fits size_t lengths to the file handle's 32-bit counts by capping each call at 2^28 bytes. A
 * read makes one call and may return less than max; a write repeats until the bytes run out or a
 * call fails.
 */
#include "catalog/file_handle_stream.h"

#include "platform/dos_api/drive.h"

namespace {

// The most one call of a file handle moves.
constexpr std::size_t kMaxBlock = std::size_t{1} << 28;

std::uint32_t BlockOf(std::size_t bytes) { return static_cast<std::uint32_t>(bytes < kMaxBlock ? bytes : kMaxBlock); }

}  // namespace

plat::dos::Result HandleSource::Read(char* buf, std::size_t max, std::size_t& got) {
    std::uint32_t n = 0;
    const plat::dos::Result code = file_.Read(buf, BlockOf(max), n);
    got = n;
    return code;
}

plat::dos::Result HandleSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::uint32_t count = BlockOf(bytes.size());
        // Blocks written before a failure stay written.
        if (plat::dos::Result code = file_.Write(bytes.data(), count); Failed(code)) return code;
        bytes.remove_prefix(count);
    }
    return plat::dos::Result::Ok;
}
