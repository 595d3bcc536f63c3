#include "platform/fat_image.h"

#include <algorithm>
#include <array>

namespace plat::fat {
namespace {

bool IsPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Media descriptors a FAT volume can carry.
bool ValidMedia(std::uint8_t m) { return m == 0xF0 || m >= 0xF8; }

// Fills the derived fields; false when the layout cannot be a FAT12/FAT16 volume.
bool Derive(Geometry& g) {
    if (!IsPowerOfTwo(g.bytesPerSector) || g.bytesPerSector < 128 || g.bytesPerSector > 4096) return false;
    if (!IsPowerOfTwo(g.sectorsPerCluster) || g.sectorsPerCluster > 128) return false;
    if (g.reservedSectors < 1 || g.fatCount < 1 || g.fatCount > 4) return false;
    if (g.rootEntries < 1 || g.sectorsPerFat < 1 || !ValidMedia(g.media)) return false;

    std::uint64_t rootSectors = (std::uint64_t{g.rootEntries} * 32 + g.bytesPerSector - 1) / g.bytesPerSector;
    std::uint64_t firstRoot = std::uint64_t{g.reservedSectors} + std::uint64_t{g.fatCount} * g.sectorsPerFat;
    std::uint64_t firstData = firstRoot + rootSectors;
    if (firstData >= g.totalSectors) return false;

    std::uint64_t clusters = (g.totalSectors - firstData) / g.sectorsPerCluster;
    if (clusters < 1) return false;
    int bits = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 0;
    if (bits == 0) return false;  // FAT32 sizes are not read here

    // The FAT must hold entries 0 and 1 and one per cluster; clusters it cannot
    // describe are not used.
    std::uint64_t entries = std::uint64_t{g.sectorsPerFat} * g.bytesPerSector * 8 / static_cast<unsigned>(bits);
    if (entries < 3) return false;
    clusters = std::min(clusters, entries - 2);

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

}  // namespace

bool ParseBootSector(const std::uint8_t* boot, std::size_t n, Geometry& g) {
    if (n < 62) return false;
    Geometry r;
    r.bytesPerSector = Le16(boot + 11);
    r.sectorsPerCluster = boot[13];
    r.reservedSectors = Le16(boot + 14);
    r.fatCount = boot[16];
    r.rootEntries = Le16(boot + 17);
    r.totalSectors = Le16(boot + 19);
    if (r.totalSectors == 0) r.totalSectors = Le32(boot + 32);
    r.media = boot[21];
    r.sectorsPerFat = Le16(boot + 22);
    r.extendedBoot = boot[kBootSignatureOffset] == kExtendedBootSignature;
    if (!Derive(r)) return false;
    g = r;
    return true;
}

namespace {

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
        if (!Derive(r)) return false;
        g = r;
        return true;
    }
    return false;
}

}  // namespace

int FatVolume::Load(ImageIo& io) {
    std::array<std::uint8_t, kBootSectorBytes> boot{};
    if (io.Size() < boot.size()) return io.Size() == 0 ? code::UnknownMedia : code::SectorNotFound;
    if (int r = io.ReadAt(0, boot.data(), boot.size())) return r;

    Geometry g;
    if (!ParseBootSector(boot.data(), boot.size(), g)) {
        // No BPB: perhaps a DOS 1 diskette; its FAT starts with the media byte and FF FF.
        std::array<std::uint8_t, 3> head{};
        if (io.ReadAt(512, head.data(), head.size()) != 0 || head[1] != 0xFF || head[2] != 0xFF ||
            !Dos1Geometry(head[0], io.Size(), g)) {
            return code::UnknownMedia;
        }
    }

    // Only the part of the FAT that describes clusters is read: a damaged BPB may
    // claim a FAT far larger than the disk.
    std::uint64_t entries = std::uint64_t{g.clusterCount} + 2;
    std::uint64_t bytes = g.fatBits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
    std::vector<std::uint8_t> fat(static_cast<std::size_t>(bytes));
    if (int r = io.ReadAt(g.SectorOffset(g.reservedSectors), fat.data(), fat.size())) return r;

    g_ = g;
    fat_ = std::move(fat);
    return 0;
}

std::uint32_t FatVolume::Entry(std::uint32_t cluster) const {
    if (g_.fatBits == 12) {
        std::size_t at = std::size_t{cluster} + cluster / 2;
        if (at + 1 >= fat_.size()) return 0;
        std::uint32_t pair = Le16(fat_.data() + at);
        return (cluster & 1) ? pair >> 4 : pair & 0xFFF;
    }
    std::size_t at = std::size_t{cluster} * 2;
    if (at + 1 >= fat_.size()) return 0;
    return Le16(fat_.data() + at);
}

int FatVolume::Chain(std::uint32_t first, std::uint32_t want, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (want > g_.clusterCount) return code::ReadError;  // larger than the whole disk
    std::vector<bool> seen(std::size_t{g_.clusterCount} + 2, false);
    std::uint32_t c = first;
    while (want == 0 || out.size() < want) {
        if (c < 2 || IsBad(c)) return code::ReadError;
        if (!IsCluster(c)) return code::SectorNotFound;
        if (seen[c]) return code::ReadError;  // a loop
        seen[c] = true;
        out.push_back(c);
        std::uint32_t next = Entry(c);
        if (IsEnd(next)) break;
        c = next;
    }
    if (want != 0 && out.size() < want) return code::ReadError;
    return 0;
}

std::uint64_t FatVolume::FreeClusters() const {
    std::uint64_t n = 0;
    for (std::uint32_t c = 2; c - 2 < g_.clusterCount; ++c) {
        if (Entry(c) == 0) ++n;
    }
    return n;
}

}  // namespace plat::fat
