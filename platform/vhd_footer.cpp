/*
 * Reads the last 512 bytes of an image and tests cookie, disk type and checksum, giving the
 * footer's offset, which equals the data size, or nothing when a test or the read fails.
 */
#include "platform/vhd_footer.h"

#include <array>
#include <cstring>

namespace plat::fat {
namespace {

constexpr std::size_t kCookie = 0, kDiskType = 60, kChecksum = 64;
constexpr char kCookieText[] = "conectix";
constexpr std::uint32_t kFixedDisk = 2;

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

std::optional<std::uint64_t> FixedVhdDataSize(ImageIo& io) {
    // At least 512 bytes of data must precede the footer: 1024 bytes pass, 1023 do not.
    if (io.Size() < kVhdFooterBytes * 2) return std::nullopt;
    std::array<std::uint8_t, kVhdFooterBytes> f{};
    std::uint64_t at = io.Size() - kVhdFooterBytes;
    if (io.ReadAt(at, f.data(), f.size()) != 0) return std::nullopt;
    if (std::memcmp(f.data() + kCookie, kCookieText, 8) != 0 || Be32(f.data() + kDiskType) != kFixedDisk) {
        return std::nullopt;
    }
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i < kChecksum || i >= kChecksum + 4) sum += f[i];
    }
    if (~sum != Be32(f.data() + kChecksum)) return std::nullopt;
    return at;
}

}  // namespace plat::fat
