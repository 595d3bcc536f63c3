#include "platform/media/fat_drive.h"

#include <algorithm>
#include <ctime>

#include "platform/base/clock.h"
#include "platform/media/fat_dir.h"
#include "platform/media/fat_label.h"
#include "platform/media/image_file.h"

namespace plat {
namespace {

// An open file of an image: its clusters are found at open, so reads never walk
// the FAT again.
class FatFile final : public ImageFile {
public:
    FatFile(std::shared_ptr<fat::ImageIo> io, const fat::Geometry& g, std::vector<std::uint32_t> clusters,
            std::uint64_t size)
        : ImageFile(std::move(io), size), g_(g), clusters_(std::move(clusters)) {}

private:
    // Maps a file position to its image offset and the bytes left in that cluster. With clusters
    // of 1024 bytes, position 2500 is in the third one at 452, with 572 bytes left. That run can
    // pass the end of the file, because the size is not looked at here; an empty file has no
    // clusters and gives false.
    bool Piece(std::uint64_t pos, std::uint64_t& offset, std::uint64_t& bytes) const override {
        const std::uint64_t cb = g_.ClusterBytes();
        const auto index = static_cast<std::size_t>(pos / cb);
        if (index >= clusters_.size()) return false;
        offset = g_.ClusterOffset(clusters_[index]) + pos % cb;
        bytes = cb - pos % cb;
        return true;
    }

    fat::Geometry g_;
    std::vector<std::uint32_t> clusters_;
};

// Now as a DOS date and time word, for a new label entry.
void DosNow(std::uint16_t& date, std::uint16_t& time) {
    DosDate d = GetDate();
    // The year has seven bits, counted from 1980, so 2107 is the last that fits.
    int year = std::clamp(d.year, 1980, 2107);
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 586Fh.
    date = static_cast<std::uint16_t>((year - 1980) << 9 | d.month << 5 | d.day);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Seconds are stored in steps of two. The limit of 59 keeps a leap second from being stored as
    // 30, which would mean 60 seconds.
    time = static_cast<std::uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | std::min(tm.tm_sec, 59) / 2);
}

}  // namespace

dos::Result FatDrive::FindInDir(const DirPath& dir, std::string_view name, fat::FatEntry& e) {
    std::uint32_t cluster = 0;
    if (dos::Result r = fat::ResolveDir(*io_, vol_, dir, cluster); Failed(r)) return r;
    return fat::FindEntry(*io_, vol_, cluster, name, e);
}

dos::Result FatDrive::Lookup(const DirPath& dir, std::string_view name, DirEntry& found) {
    fat::FatEntry e;
    if (dos::Result r = FindInDir(dir, name, e); Failed(r)) return r;
    found = e.entry;
    return dos::Result::Ok;
}

// A directory whose entry names no cluster of the disk (0, or past its end) is entered,
// so that its listing fails with the damage instead of the directory being passed over.
bool FatDrive::CanEnter(const DirPath& dir) {
    std::uint32_t cluster = 0;
    const dos::Result r = fat::ResolveDir(*io_, vol_, dir, cluster);
    return r == dos::Result::Ok || r == dos::Result::ReadError || r == dos::Result::SectorNotFound;
}

// The root of FAT12 and FAT16 has no cluster: 0, which no subdirectory may have.
std::optional<dos::DirIdentity> FatDrive::Identity(const DirPath& dir) {
    std::uint32_t cluster = 0;
    if (Failed(fat::ResolveDir(*io_, vol_, dir, cluster))) return std::nullopt;
    if (cluster == fat::kRootCluster && vol_.geometry().fatBits == 32) cluster = vol_.geometry().rootCluster;
    return dos::DirIdentity{0, cluster};
}

dos::Result FatDrive::List(const DirPath& dir, std::vector<DirEntry>& out, std::optional<std::uint64_t>* failedSector) {
    out.clear();
    if (failedSector != nullptr) failedSector->reset();
    std::uint32_t cluster = 0;
    if (dos::Result r = fat::ResolveDir(*io_, vol_, dir, cluster); Failed(r)) return r;
    std::vector<fat::FatEntry> entries;
    dos::Result result = fat::ListDir(*io_, vol_, cluster, entries, failedSector);
    out.reserve(entries.size());
    for (const fat::FatEntry& e : entries) out.push_back(e.entry);
    return result;
}

dos::Result FatDrive::Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                           std::unique_ptr<FileHandle>& out) {
    fat::FatEntry e;
    if (dos::Result r = FindInDir(dir, name, e); Failed(r)) return r;
    if (e.entry.attr & dos::attr::Directory) return dos::Result::AccessDenied;
    if (mode != dos::FileMode::Read) {
        if (mode == dos::FileMode::ReadWrite && (e.entry.attr & dos::attr::ReadOnly)) {
            return dos::Result::AccessDenied;
        }
        return dos::Result::WriteProtected;  // files on images are not written
    }

    const fat::Geometry& g = vol_.geometry();
    std::vector<std::uint32_t> clusters;
    if (e.entry.size > 0) {
        if (e.firstCluster == 0) return dos::Result::ReadError;
        std::uint64_t need = (e.entry.size + g.ClusterBytes() - 1) / g.ClusterBytes();
        if (need > g.clusterCount) return dos::Result::ReadError;  // larger than the disk
        if (dos::Result r = vol_.Chain(e.firstCluster, static_cast<std::uint32_t>(need), clusters); Failed(r)) return r;
    }
    out = std::make_unique<FatFile>(io_, g, std::move(clusters), e.entry.size);
    return dos::Result::Ok;
}

dos::Result FatDrive::Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) {
    (void)name;
    (void)out;
    std::uint32_t cluster = 0;
    if (dos::Result r = fat::ResolveDir(*io_, vol_, dir, cluster); Failed(r)) return r;
    return dos::Result::WriteProtected;  // files are not written into images
}

// Free space is counted in the FAT: FAT32's FSInfo count is a hint that other
// systems leave stale.
dos::Result FatDrive::DiskFree(dos::DiskFreeInfo& info) {
    const fat::Geometry& g = vol_.geometry();
    info.sectorsPerCluster = g.sectorsPerCluster;
    info.bytesPerSector = g.bytesPerSector;
    info.freeClusters = vol_.FreeClusters();
    info.totalClusters = g.clusterCount;
    return dos::Result::Ok;
}

dos::Result FatDrive::GetLabel(Str11& label, bool& found) {
    found = false;
    return fat::ReadLabel(*io_, vol_, label, found);
}

dos::Result FatDrive::SetLabel(std::string_view label11) {
    std::uint16_t date = 0, time = 0;
    DosNow(date, time);
    return fat::WriteLabel(*io_, vol_, label11, date, time);
}

dos::Result OpenFatMedium(std::shared_ptr<fat::ImageIo> io, std::unique_ptr<Drive>& out) {
    fat::FatVolume vol;
    if (dos::Result r = vol.Load(*io); Failed(r)) return r;
    out = std::make_unique<FatDrive>(std::move(io), std::move(vol));
    return dos::Result::Ok;
}

}  // namespace plat
