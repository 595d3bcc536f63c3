/*
 * Shows the data track inside a CD image file as a read-only run of 2048-byte sectors, skipping
 * whatever else a raw sector holds. RawTrackOf derives a layout from the first 16 bytes of a file;
 * MakeTrackImage trims a layout to the sectors the file can supply and wraps the file in an image
 * that maps each offset to its place there.
 */
#include "platform/media/cd_track_image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace plat::cd {
namespace {

constexpr std::array<std::uint8_t, 12> kSync = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kMode = 15;
constexpr std::uint32_t kMode1Data = 16, kMode2Data = 24;

class TrackImage final : public fat::ImageIo {
public:
    TrackImage(std::shared_ptr<fat::ImageIo> file, const TrackLayout& t) : file_(std::move(file)), t_(t) {}

    std::uint64_t Size() const override { return t_.sectors * kUserBytes; }

    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        // Compared by subtraction, so a huge n cannot wrap the sum off + n and pass.
        if (off > Size() || n > Size() - off) return dos::Result::ReadFault;
        auto* p = static_cast<std::uint8_t*>(buf);
        while (n > 0) {
            const std::uint64_t sector = off / kUserBytes, within = off % kUserBytes;
            const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(n, kUserBytes - within));
            // With 2352-byte sectors and data at 16, offset 5000 is sector 2, byte 904: it is read
            // at 4704 + 16 + 904 = 5624, for at most 1144 bytes.
            const std::uint64_t at = t_.startByte + sector * t_.sectorBytes + t_.dataAt + within;
            if (dos::Result r = file_->ReadAt(at, p, step); Failed(r)) return r;
            p += step;
            off += step;
            n -= step;
        }
        return dos::Result::Ok;
    }

    dos::Result WriteAt(std::uint64_t, const void*, std::size_t) override { return dos::Result::WriteProtected; }

private:
    std::shared_ptr<fat::ImageIo> file_;
    TrackLayout t_;
};

}  // namespace

std::shared_ptr<fat::ImageIo> MakeTrackImage(std::shared_ptr<fat::ImageIo> file, const TrackLayout& track) {
    TrackLayout t = track;
    // Sectors past the end of the file are not part of the track.
    const std::uint64_t size = file->Size();
    const std::uint64_t left = t.startByte < size ? size - t.startByte : 0;
    // A last sector counts once its user data is complete, even if the bytes after it are cut off:
    // 4416 bytes of raw mode 1 give 2.
    const std::uint64_t whole = left >= t.dataAt + kUserBytes ? (left - t.dataAt - kUserBytes) / t.sectorBytes + 1 : 0;
    t.sectors = std::min(t.sectors, whole);
    return std::make_shared<TrackImage>(std::move(file), t);
}

std::optional<TrackLayout> RawTrackOf(fat::ImageIo& file) {
    std::array<std::uint8_t, 16> head{};
    if (file.Size() < kRawBytes || Failed(file.ReadAt(0, head.data(), head.size()))) return std::nullopt;
    if (!std::equal(kSync.begin(), kSync.end(), head.begin())) return std::nullopt;
    if (head[kMode] != 1 && head[kMode] != 2) return std::nullopt;
    TrackLayout t;
    t.sectorBytes = kRawBytes;
    t.dataAt = head[kMode] == 1 ? kMode1Data : kMode2Data;
    t.sectors = file.Size() / kRawBytes;
    return t;
}

}  // namespace plat::cd
