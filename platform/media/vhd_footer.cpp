/*
 * Finds and decodes the footer that tells what kind of VHD a file is. ReadVhdFooter tries the last
 * 512 bytes first and the copy at the start second, passing each through Decode, which accepts
 * only a matching cookie, checksum and known type. The offsets and sizes it returns are as stored,
 * so callers must check them against the file.
 */
#include "platform/media/vhd_footer.h"

#include <array>
#include <cstring>

namespace plat::fat {
namespace {

constexpr std::size_t kCookie = 0, kDataOffset = 16, kCurrentSize = 48, kDiskType = 60, kChecksum = 64;
constexpr char kCookieText[] = "conectix";
constexpr std::uint32_t kFixedDisk = 2, kDynamicDisk = 3, kDifferencingDisk = 4;

using Footer = std::array<std::uint8_t, kVhdFooterBytes>;

std::optional<VhdFooter> Decode(const Footer& f) {
    if (std::memcmp(f.data() + kCookie, kCookieText, 8) != 0) return std::nullopt;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i < kChecksum || i >= kChecksum + 4) sum += f[i];
    }
    if (~sum != Be32(f.data() + kChecksum)) return std::nullopt;
    VhdFooter v;
    switch (Be32(f.data() + kDiskType)) {
        case kFixedDisk: v.type = VhdType::Fixed; break;
        case kDynamicDisk: v.type = VhdType::Dynamic; break;
        case kDifferencingDisk: v.type = VhdType::Differencing; break;
        default: return std::nullopt;
    }
    v.dataOffset = Be64(f.data() + kDataOffset);
    v.currentSize = Be64(f.data() + kCurrentSize);
    return v;
}

}  // namespace

std::uint32_t Be32(const std::uint8_t* p) {
    // Bytes 00 20 00 00 give 00200000h, whatever the byte order of the host.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint64_t Be64(const std::uint8_t* p) { return std::uint64_t{Be32(p)} << 32 | Be32(p + 4); }

std::optional<VhdFooter> ReadVhdFooter(ImageIo& io) {
    // Room for two footers, so that the first and last 512 bytes cannot overlap.
    if (io.Size() < kVhdFooterBytes * 2) return std::nullopt;
    Footer f{};
    const std::uint64_t end = io.Size() - kVhdFooterBytes;
    if (!Failed(io.ReadAt(end, f.data(), f.size()))) {
        if (std::optional<VhdFooter> v = Decode(f)) {
            v->at = end;
            return v;
        }
    }
    if (Failed(io.ReadAt(0, f.data(), f.size()))) return std::nullopt;
    std::optional<VhdFooter> copy = Decode(f);
    // A fixed disk has its raw image at the start, not a copy, so a fixed footer found there is
    // refused.
    if (!copy || copy->type == VhdType::Fixed) return std::nullopt;
    // No footer was found at the end, so nothing is to be cut off there.
    copy->at = io.Size();
    return copy;
}

}  // namespace plat::fat
