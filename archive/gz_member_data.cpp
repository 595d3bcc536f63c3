/*
 * Inflates a gzip file from its start through two fixed 64 KiB buffers, passing each decoded piece
 * on at once. Pieces already passed on stay with the output even when the result is Damaged.
 */
#include "archive/gz_member_data.h"

#include <zlib.h>

#include <vector>

#include "archive/gunzip_source.h"
#include "archive/member_output.h"
#include "archive/zlib_inflater.h"

namespace arch {

namespace {

constexpr std::size_t kChunk = std::size_t{64} * 1024;

}  // namespace

Unpacked GzMemberData::Unpack(MemberOutput& out) {
    ZlibInflater inflater(kGzipStream);
    if (!inflater.Ready()) return Unpacked::NotUnpacked;
    z_stream& zs = inflater.Stream();
    std::vector<std::uint8_t> input(kChunk), decoded(kChunk);
    std::uint64_t pos = 0;
    bool broken = false;
    int r = Z_OK;
    while (r != Z_STREAM_END && !broken) {
        std::size_t got = 0;
        if (!source_.ReadAt(pos, input, got) || got == 0) break;  // cut short
        pos += got;
        zs.next_in = input.data();
        zs.avail_in = static_cast<uInt>(got);
        while (zs.avail_in > 0 && r != Z_STREAM_END) {
            zs.next_out = decoded.data();
            zs.avail_out = static_cast<uInt>(decoded.size());
            r = inflate(&zs, Z_NO_FLUSH);
            // What came out before an error is kept.
            if (!out.Put(decoded.data(), decoded.size() - zs.avail_out)) return *out.Ended();
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) {
                broken = true;
                break;
            }
            if (r == Z_BUF_ERROR) break;
            // gzip -d gives the members one after the other; other bytes after the
            // last one are ignored.
            if (r == Z_STREAM_END && GzipMemberAt(source_, pos - zs.avail_in)) {
                // The offset tested is that of the first unused byte: pos 65536 with 536 bytes
                // left gives 65000. The reset leaves next_in and avail_in alone, so inflating goes
                // on from there.
                if (inflateReset(&zs) != Z_OK) return Unpacked::Damaged;
                // Without this both loops would stop after the first gzip member.
                r = Z_OK;
            }
        }
    }
    // Input that runs out mid-stream, or is empty, leaves r short of Z_STREAM_END and so counts as
    // damaged.
    if (r == Z_STREAM_END && !broken) return Unpacked::Complete;
    return Unpacked::Damaged;
}

}  // namespace arch
