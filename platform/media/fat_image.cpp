#include "platform/media/fat_image.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace plat::fat {
namespace {

// Offsets of the boot sector (see the diagram in fat_image.h).
constexpr std::size_t kBytesPerSector = 11, kSectorsPerCluster = 13, kReservedSectors = 14;
constexpr std::size_t kFatCount = 16, kRootEntries = 17, kTotalSectors16 = 19, kMedia = 21;
constexpr std::size_t kSectorsPerFat16 = 22, kTotalSectors32 = 32;
constexpr std::size_t kSignature16 = 38, kLabel16 = 43;
constexpr std::size_t kSectorsPerFat32 = 36, kFlags32 = 40, kVersion32 = 42, kRootCluster32 = 44;
constexpr std::size_t kBackupBoot32 = 50, kSignature32 = 66, kLabel32 = 71;
constexpr std::size_t kBootFieldsEnd = kLabel32 + kBootLabelBytes + 8;  // and the type field

constexpr std::uint32_t kSingleFatFlag = 0x80;
constexpr std::uint32_t kMaxFat32Clusters = 0x0FFFFFF5;
constexpr std::uint32_t kFat32Mask = 0x0FFFFFFF;

bool IsPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Media descriptors a FAT volume can carry.
bool ValidMedia(std::uint8_t m) { return m == 0xF0 || m >= 0xF8; }

// Fills the derived fields; false when the layout cannot be a FAT volume. fat32 says
// what the BPB claims to be; FAT12 and FAT16 are then told apart by their cluster count.
bool Derive(Geometry& g, bool fat32) {
    if (!IsPowerOfTwo(g.bytesPerSector) || g.bytesPerSector < 128 || g.bytesPerSector > 4096) return false;
    if (!IsPowerOfTwo(g.sectorsPerCluster) || g.sectorsPerCluster > 128) return false;
    if (g.reservedSectors < 1 || g.fatCount < 1 || g.fatCount > 4) return false;
    if ((!fat32 && g.rootEntries < 1) || g.sectorsPerFat < 1 || !ValidMedia(g.media)) return false;

    std::uint64_t rootSectors = (std::uint64_t{g.rootEntries} * 32 + g.bytesPerSector - 1) / g.bytesPerSector;
    std::uint64_t firstRoot = std::uint64_t{g.reservedSectors} + std::uint64_t{g.fatCount} * g.sectorsPerFat;
    std::uint64_t firstData = firstRoot + rootSectors;
    if (firstData >= g.totalSectors) return false;

    std::uint64_t clusters = (g.totalSectors - firstData) / g.sectorsPerCluster;
    if (clusters < 1) return false;
    int bits = 32;
    if (!fat32) {
        bits = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 0;
        if (bits == 0) return false;  // too many clusters for FAT16, and no FAT32 BPB
    }
    if (fat32 && clusters > kMaxFat32Clusters) return false;

    // The FAT must hold entries 0 and 1 and one per cluster; clusters it cannot
    // describe are not used.
    std::uint64_t entries = std::uint64_t{g.sectorsPerFat} * g.bytesPerSector * 8 / static_cast<unsigned>(bits);
    if (entries < 3) return false;
    clusters = std::min(clusters, entries - 2);
    if (fat32 && (g.rootCluster < 2 || g.rootCluster - 2 >= clusters)) return false;
    if (g.activeFat >= g.fatCount) return false;

    g.rootSectors = static_cast<std::uint32_t>(rootSectors);
    g.firstRootSector = static_cast<std::uint32_t>(firstRoot);
    g.firstDataSector = static_cast<std::uint32_t>(firstData);
    g.clusterCount = static_cast<std::uint32_t>(clusters);
    g.fatBits = bits;
    return true;
}

struct Dos1Format {
    std::uint8_t media;
    std::uint32_t totalSectors, sectorsPerCluster, rootEntries, sectorsPerFat;
};
constexpr std::array<Dos1Format, 4> kDos1Formats{{
    {0xFE, 320, 1, 64, 1},   // 160K: single-sided, 8 sectors a track
    {0xFC, 360, 1, 64, 2},   // 180K: single-sided, 9 sectors a track
    {0xFF, 640, 2, 112, 1},  // 320K: double-sided, 8 sectors a track
    {0xFD, 720, 2, 112, 2},  // 360K: double-sided, 9 sectors a track
}};

// The fixed geometry of a DOS 1 diskette (160K, 180K, 320K, 360K), whose boot sector
// has no BPB: known by the media byte that starts its FAT and by the image size.
bool Dos1Geometry(std::uint8_t media, std::uint64_t imageSize, Geometry& g) {
    for (const Dos1Format& f : kDos1Formats) {
        if (f.media != media || imageSize != std::uint64_t{f.totalSectors} * 512) continue;
        Geometry r;
        r.bytesPerSector = 512;
        r.sectorsPerCluster = f.sectorsPerCluster;
        r.reservedSectors = 1;
        r.fatCount = 2;
        r.rootEntries = f.rootEntries;
        r.totalSectors = f.totalSectors;
        r.sectorsPerFat = f.sectorsPerFat;
        r.media = media;
        if (!Derive(r, false)) return false;
        g = r;
        return true;
    }
    return false;
}

}  // namespace

bool ParseBootSector(const std::uint8_t* boot, std::size_t n, Geometry& g) {
    if (n < kBootFieldsEnd) return false;
    Geometry r;
    r.bytesPerSector = Le16(boot + kBytesPerSector);
    r.sectorsPerCluster = boot[kSectorsPerCluster];
    r.reservedSectors = Le16(boot + kReservedSectors);
    r.fatCount = boot[kFatCount];
    r.rootEntries = Le16(boot + kRootEntries);
    r.totalSectors = Le16(boot + kTotalSectors16);
    if (r.totalSectors == 0) r.totalSectors = Le32(boot + kTotalSectors32);
    r.media = boot[kMedia];
    r.sectorsPerFat = Le16(boot + kSectorsPerFat16);
    bool fat32 = r.sectorsPerFat == 0 && r.rootEntries == 0;
    if (fat32) {
        if (Le16(boot + kVersion32) != 0) return false;
        r.sectorsPerFat = Le32(boot + kSectorsPerFat32);
        std::uint32_t flags = Le16(boot + kFlags32);
        if (flags & kSingleFatFlag) r.activeFat = flags & 0x0F;
        r.rootCluster = Le32(boot + kRootCluster32);
        r.backupBootSector = Le16(boot + kBackupBoot32);
        r.extendedBoot = boot[kSignature32] == kExtendedBootSignature;
        r.bootLabelOffset = kLabel32;
    } else {
        r.extendedBoot = boot[kSignature16] == kExtendedBootSignature;
        r.bootLabelOffset = kLabel16;
    }
    if (!Derive(r, fat32)) return false;
    g = r;
    return true;
}

dos::Result ProbeGeometry(ImageIo& io, Geometry& g) {
    std::array<std::uint8_t, kBootSectorBytes> boot{};
    if (io.Size() < boot.size()) return dos::Result::UnknownMedia;
    if (dos::Result r = io.ReadAt(0, boot.data(), boot.size()); Failed(r)) return r;
    if (ParseBootSector(boot.data(), boot.size(), g)) return dos::Result::Ok;
    // No BPB: perhaps a DOS 1 diskette; its FAT starts with the media byte and FF FF.
    std::array<std::uint8_t, 3> head{};
    if (Failed(io.ReadAt(512, head.data(), head.size())) || head[1] != 0xFF || head[2] != 0xFF ||
        !Dos1Geometry(head[0], io.Size(), g)) {
        return dos::Result::UnknownMedia;
    }
    return dos::Result::Ok;
}

dos::Result FatVolume::Load(ImageIo& io) {
    Geometry g;
    if (dos::Result r = ProbeGeometry(io, g); Failed(r)) return r;

    // Only the part of the FAT that describes clusters is read: a damaged BPB may
    // claim a FAT far larger than the disk. It must lie inside the image before any
    // memory is set aside for it.
    std::uint64_t entries = std::uint64_t{g.clusterCount} + 2;
    std::uint64_t bytes = g.fatBits == 12 ? (entries * 3 + 1) / 2 : entries * static_cast<unsigned>(g.fatBits / 8);
    std::uint64_t at = g.SectorOffset(std::uint64_t{g.reservedSectors} + std::uint64_t{g.activeFat} * g.sectorsPerFat);
    if (at > io.Size() || bytes > io.Size() - at) return dos::Result::ReadFault;
    std::vector<std::uint8_t> fat(static_cast<std::size_t>(bytes));
    if (dos::Result r = io.ReadAt(at, fat.data(), fat.size()); Failed(r)) return r;

    g_ = g;
    fat_ = std::move(fat);
    freeClusters_.reset();
    return dos::Result::Ok;
}

bool FatVolume::IsEnd(std::uint32_t v) const {
    return v >= (g_.fatBits == 12 ? 0xFF8u : g_.fatBits == 16 ? 0xFFF8u : 0x0FFFFFF8u);
}

bool FatVolume::IsBad(std::uint32_t v) const {
    return v == (g_.fatBits == 12 ? 0xFF7u : g_.fatBits == 16 ? 0xFFF7u : 0x0FFFFFF7u);
}

std::uint32_t FatVolume::Entry(std::uint32_t cluster) const {
    if (g_.fatBits == 12) {
        std::size_t at = std::size_t{cluster} + cluster / 2;
        if (at + 1 >= fat_.size()) return 0;
        std::uint32_t pair = Le16(fat_.data() + at);
        return (cluster & 1) ? pair >> 4 : pair & 0xFFF;
    }
    if (g_.fatBits == 16) {
        std::size_t at = std::size_t{cluster} * 2;
        if (at + 1 >= fat_.size()) return 0;
        return Le16(fat_.data() + at);
    }
    std::size_t at = std::size_t{cluster} * 4;
    if (at + 3 >= fat_.size()) return 0;
    return Le32(fat_.data() + at) & kFat32Mask;
}

dos::Result FatVolume::Chain(std::uint32_t first, std::uint32_t want, std::vector<std::uint32_t>& out,
                             std::uint32_t limit) const {
    out.clear();
    if (want > g_.clusterCount) return dos::Result::ReadError;  // larger than the whole disk
    if (want == 0 && (limit == 0 || limit > g_.clusterCount)) limit = g_.clusterCount;
    std::unordered_set<std::uint32_t> seen;
    std::uint32_t c = first;
    for (;;) {
        if (c < 2 || IsBad(c)) return dos::Result::ReadError;
        if (!IsCluster(c)) return dos::Result::SectorNotFound;
        std::uint32_t next = Entry(c);
        if (IsBad(next)) return dos::Result::ReadError;             // this cluster is marked bad
        if (!seen.insert(c).second) return dos::Result::ReadError;  // a loop
        out.push_back(c);
        if (want != 0 && out.size() == want) return dos::Result::Ok;
        if (IsEnd(next)) return want != 0 ? dos::Result::ReadError : dos::Result::Ok;  // a file that ends too early
        if (want == 0 && out.size() >= limit) return dos::Result::ReadError;
        c = next;
    }
}

std::uint64_t FatVolume::FreeClusters() const {
    if (freeClusters_) return *freeClusters_;
    std::uint64_t n = 0;
    for (std::uint32_t c = 2; c - 2 < g_.clusterCount; ++c) {
        if (Entry(c) == 0) ++n;
    }
    freeClusters_ = n;
    return n;
}

}  // namespace plat::fat
