/*
 * Passes catalog bytes to and from a DOS file. A read is one transfer, so it may give less than
 * max; a write repeats until the bytes are gone or a transfer fails.
 */
#include "catalog/dos_file_stream.h"

#include <algorithm>
#include <cstdint>

#include "platform/dos.h"
#include "platform/dos_file.h"

namespace {
// A DOS block transfer counts in 32 bits.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;
}  // namespace

plat::dos::Result DosFileSource::Read(char* buf, std::size_t max, std::size_t& got) {
    std::uint32_t n = 0;
    // The limit is applied before the cast, so a larger max is not cut to its low 32 bits.
    plat::dos::Result r = file_.BlockRead(buf, static_cast<std::uint32_t>(std::min(max, kLargestTransfer)), n);
    got = n;
    return r;
}

plat::dos::Result DosFileSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t n = std::min(bytes.size(), kLargestTransfer);
        if (plat::dos::Result r = file_.BlockWrite(bytes.data(), static_cast<std::uint32_t>(n)); Failed(r)) return r;
        bytes.remove_prefix(n);
    }
    return plat::dos::Result::Ok;
}
