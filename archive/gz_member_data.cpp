#include "archive/gz_member_data.h"

#include <zlib.h>

#include <vector>

#include "archive/gunzip_source.h"

namespace arch {

namespace {

constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr int kGzipWindow = 16 + MAX_WBITS;  // a gzip header and trailer, checked

struct GzipInflater {
    z_stream zs{};
    bool ready = inflateInit2(&zs, kGzipWindow) == Z_OK;
    GzipInflater() = default;
    ~GzipInflater() {
        if (ready) inflateEnd(&zs);
    }
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;
};

}  // namespace

Unpacked GzMemberData::Unpack(plat::MemberBuffer& out, std::uint64_t limit) {
    GzipInflater inf;
    if (!inf.ready) return Unpacked::NotUnpacked;
    std::vector<std::uint8_t> input(kChunk), decoded(kChunk);
    std::uint64_t pos = 0, made = 0;
    bool broken = false;
    int r = Z_OK;
    while (r != Z_STREAM_END && !broken) {
        std::size_t got = 0;
        if (!source_.ReadAt(pos, input, got) || got == 0) break;  // cut short
        pos += got;
        inf.zs.next_in = input.data();
        inf.zs.avail_in = static_cast<uInt>(got);
        while (inf.zs.avail_in > 0 && r != Z_STREAM_END) {
            inf.zs.next_out = decoded.data();
            inf.zs.avail_out = static_cast<uInt>(decoded.size());
            r = inflate(&inf.zs, Z_NO_FLUSH);
            // What came out before an error is kept.
            const std::size_t n = decoded.size() - inf.zs.avail_out;
            if (n > limit - made) return Unpacked::TooLarge;
            made += n;
            if (!out.Append(decoded.data(), n)) return Unpacked::Damaged;
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) {
                broken = true;
                break;
            }
            if (r == Z_BUF_ERROR) break;
            // gzip -d gives the members one after the other; other bytes after the
            // last one are ignored.
            if (r == Z_STREAM_END && GzipMemberAt(source_, pos - inf.zs.avail_in)) {
                if (inflateReset(&inf.zs) != Z_OK) return Unpacked::Damaged;
                r = Z_OK;
            }
        }
    }
    if (r == Z_STREAM_END && !broken) return Unpacked::Complete;
    return Unpacked::Damaged;
}

}  // namespace arch
