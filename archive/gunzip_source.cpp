/*
 * Inflates a gzip stream forwards only: a read further on discards the bytes between, and a read
 * behind starts over. ReadAt and CheckToEnd both work through Inflate, which refills the input,
 * crosses from member to member and counts the bytes made. Damage does not make ReadAt fail but
 * shows as a short read, so callers ask Damaged or CheckToEnd afterwards.
 */
#include "archive/gunzip_source.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "archive/zlib_inflater.h"

namespace arch {
namespace {

constexpr std::size_t kInputBlock = std::size_t{64} << 10;

}  // namespace

GunzipSource::GunzipSource(ByteSource& gz, std::function<bool()> stopAsked)
    : gz_(gz), input_(kInputBlock), stopAsked_(std::move(stopAsked)) {
    Restart();
}

GunzipSource::~GunzipSource() {
    if (ready_) inflateEnd(&zs_);
}

std::uint64_t GunzipSource::Size() const { return std::numeric_limits<std::int64_t>::max(); }

void GunzipSource::Restart() {
    if (ready_) inflateEnd(&zs_);
    zs_ = z_stream{};
    ready_ = inflateInit2(&zs_, kGzipStream) == Z_OK;
    // Without a working inflater the stream counts as ended, so no read gets as far as calling
    // inflate.
    ended_ = !ready_;
    damaged_ = !ready_;
    inPos_ = 0;
    outPos_ = 0;
    nextStopCheck_ = kStopCheckBytes;
}

std::size_t GunzipSource::Inflate(std::span<std::uint8_t> out) {
    zs_.next_out = out.data();
    zs_.avail_out = static_cast<uInt>(out.size());
    while (zs_.avail_out > 0 && !ended_) {
        if (zs_.avail_in == 0) {
            std::size_t got = 0;
            if (!gz_.ReadAt(inPos_, input_, got) || got == 0) {  // cut short: no trailer
                ended_ = damaged_ = true;
                break;
            }
            inPos_ += got;
            zs_.next_in = input_.data();
            zs_.avail_in = static_cast<uInt>(got);
        }
        // There is input and room for output here, so inflate can move on, and a result other than
        // Z_OK or Z_STREAM_END means bad data.
        const int r = inflate(&zs_, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            ended_ = !NextMember();
        } else if (r != Z_OK) {
            ended_ = damaged_ = true;
        }
    }
    const std::size_t made = out.size() - zs_.avail_out;
    outPos_ += made;
    if (outPos_ >= nextStopCheck_) {
        nextStopCheck_ = outPos_ + kStopCheckBytes;
        if (stopAsked_ && stopAsked_()) ended_ = damaged_ = true;
    }
    return made;
}

// Bytes after the last member that do not start another (a tape's padding) end the
// stream, as gzip -d ignores them.
bool GunzipSource::NextMember() { return GzipMemberAt(gz_, inPos_ - zs_.avail_in) && inflateReset(&zs_) == Z_OK; }

bool GunzipSource::CheckToEnd() {
    std::array<std::uint8_t, std::size_t{16} << 10> rest{};
    while (!ended_) (void)Inflate(rest);
    return !damaged_;
}

bool GunzipSource::ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) {
    got = 0;
    if (pos < outPos_) Restart();
    std::array<std::uint8_t, std::size_t{16} << 10> skip{};
    while (outPos_ < pos && !ended_) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(pos - outPos_, skip.size()));
        if (Inflate(std::span(skip).first(step)) == 0) break;
    }
    if (outPos_ < pos) return true;  // past the end
    got = Inflate(buf);
    return true;
}

bool GzipMemberAt(ByteSource& source, std::uint64_t pos) {
    std::array<std::uint8_t, 3> head{};
    std::size_t got = 0;
    return source.ReadAt(pos, head, got) && got == head.size() && head[0] == 0x1F && head[1] == 0x8B && head[2] == 8;
}

}  // namespace arch
