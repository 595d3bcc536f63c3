#include "archive/zip_member_data.h"

#include <zlib.h>

#include <optional>
#include <string_view>
#include <vector>

#include "archive/member_output.h"
#include "archive/zip_headers.h"
#include "archive/zlib_inflater.h"

namespace arch {

namespace {

constexpr std::size_t kChunk = std::size_t{64} * 1024;

// Hands decoded bytes on, counting them against the stated size and the CRC. Bytes
// past the stated size are damage: they are not kept, nor inflated further.
class Output {
public:
    Output(MemberOutput& out, std::uint64_t stated) : out_(out), stated_(stated) {}
    bool Put(const std::uint8_t* p, std::size_t n) {
        if (n > stated_ - out_.Made()) {
            const auto kept = static_cast<std::size_t>(stated_ - out_.Made());
            crc_ = crc32_z(crc_, p, kept);
            (void)out_.Put(p, kept);
            return false;
        }
        crc_ = crc32_z(crc_, p, n);
        return out_.Put(p, n);
    }
    std::uint32_t Crc() const { return static_cast<std::uint32_t>(crc_); }

private:
    MemberOutput& out_;
    std::uint64_t stated_;
    uLong crc_ = crc32_z(0, nullptr, 0);
};

}  // namespace

bool ZipMemberData::MethodDecoded(std::uint16_t method) {
    return method == zip::kMethodStored || method == zip::kMethodDeflated;
}

Unpacked ZipMemberData::Unpack(MemberOutput& out) {
    // The central directory offers the member: its local header missing (an offset
    // past the end, other bytes there) is damage.
    const std::optional<std::uint64_t> dataAt = zip::DataStart(source_, place_.localHeader);
    if (!dataAt) return Unpacked::Damaged;
    std::uint64_t pos = *dataAt;
    std::size_t got = 0;
    std::uint64_t left = place_.packed;
    Output output(out, place_.original);
    std::vector<std::uint8_t> input(kChunk);
    std::vector<std::uint8_t> decoded(place_.method == zip::kMethodDeflated ? kChunk : 0);
    ZlibInflater inflater(kRawDeflate);
    if (!inflater.Ready()) return Unpacked::NotUnpacked;
    bool ended = place_.method == zip::kMethodStored;
    bool failed = false;
    while (left > 0 && !failed) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
        if (!source_.ReadAt(pos, std::span(input).first(want), got) || got == 0) {
            failed = true;
            break;
        }
        pos += got;
        left -= got;
        if (place_.method == zip::kMethodStored) {
            failed = !output.Put(input.data(), got);
            continue;
        }
        z_stream& zs = inflater.Stream();
        zs.next_in = input.data();
        zs.avail_in = static_cast<uInt>(got);
        while (zs.avail_in > 0 && !ended) {
            zs.next_out = decoded.data();
            zs.avail_out = static_cast<uInt>(decoded.size());
            const int r = inflate(&zs, Z_NO_FLUSH);
            // What came out before an error is kept.
            if (!output.Put(decoded.data(), decoded.size() - zs.avail_out) ||
                (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)) {
                failed = true;
                break;
            }
            if (r == Z_STREAM_END) ended = true;
            if (r == Z_BUF_ERROR && zs.avail_out != 0) break;  // wants more input
        }
        if (ended) break;
    }
    // A bound that ended it says why; damage of the buffer is damage as any other.
    if (const std::optional<Unpacked> bound = out.Ended(); bound && bound != Unpacked::Damaged) return *bound;
    if (!failed && ended && output.Crc() == place_.crc) return Unpacked::Complete;
    return Unpacked::Damaged;
}

}  // namespace arch
