// The layout of a FAT12, FAT16 or FAT32 volume in a raw sector image: the boot
// sector's BPB, the file allocation table and its cluster chains.
//
// Boot sector fields read here (little-endian):
//   11 bytes per sector (2)   13 sectors per cluster (1)   14 reserved sectors (2)
//   16 number of FATs (1)     17 root directory entries (2) 19 total sectors (2)
//   21 media descriptor (1)   22 sectors per FAT (2)        32 total sectors, large (4)
// FAT12 and FAT16 go on with:
//   38 extended boot signature 29h (1), then 39 serial (4), 43 volume label (11)
// FAT32, known by 0 sectors per FAT at 22 and 0 root entries at 17, goes on with:
//   36 sectors per FAT (4)   40 flags (2): with 80h set only the FAT that bits 0-3
//   number is in use   42 version, 0 (2)   44 root directory cluster (4)
//   48 FSInfo sector (2)   50 backup boot sector (2)
//   66 extended boot signature 29h (1), then 67 serial (4), 71 volume label (11)
//
// Disk layout: reserved sectors | FAT copies | root directory (not on FAT32) | data
// clusters 2 ... (FAT32 keeps its root directory in a cluster chain).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/media/fat_io.h"

namespace plat::fat {

// Little-endian fields of the boot sector, the FAT and directory entries.
inline std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }
inline std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

constexpr std::size_t kBootSectorBytes = 512;
constexpr std::uint8_t kExtendedBootSignature = 0x29;
constexpr std::size_t kBootLabelBytes = 11;

struct Geometry {
    std::uint32_t bytesPerSector = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t reservedSectors = 0;
    std::uint32_t fatCount = 0;
    std::uint32_t rootEntries = 0;  // 0 on FAT32
    std::uint32_t totalSectors = 0;
    std::uint32_t sectorsPerFat = 0;
    std::uint8_t media = 0;
    bool extendedBoot = false;           // the boot sector holds a serial number and a label
    std::size_t bootLabelOffset = 43;    // where that label stands (71 on FAT32)
    std::uint32_t activeFat = 0;         // the FAT copy that is read
    std::uint32_t rootCluster = 0;       // FAT32: the first cluster of the root directory
    std::uint32_t backupBootSector = 0;  // FAT32: a copy of the boot sector, 0 for none

    // Derived from the fields above.
    std::uint32_t rootSectors = 0;
    std::uint32_t firstRootSector = 0;
    std::uint32_t firstDataSector = 0;
    std::uint32_t clusterCount = 0;  // data clusters, numbered 2 to clusterCount + 1
    int fatBits = 0;                 // 12, 16 or 32

    std::uint64_t ClusterBytes() const { return std::uint64_t{sectorsPerCluster} * bytesPerSector; }
    std::uint64_t SectorOffset(std::uint64_t sector) const { return sector * bytesPerSector; }
    // The image offset of a data cluster (2 to clusterCount + 1).
    std::uint64_t ClusterOffset(std::uint32_t cluster) const {
        return SectorOffset(firstDataSector) + std::uint64_t{cluster - 2} * ClusterBytes();
    }
    std::uint64_t RootOffset() const { return SectorOffset(firstRootSector); }
};

// Decodes and checks the BPB of a boot sector (n bytes, at least 90). False when its
// values are impossible or describe no FAT volume.
bool ParseBootSector(const std::uint8_t* boot, std::size_t n, Geometry& g);

// The geometry of the volume an image holds: from its BPB, or for a DOS 1 diskette
// (no BPB) from its media byte and size. Ok; 157 when it holds no FAT volume; 100.
dos::Result ProbeGeometry(ImageIo& io, Geometry& g);

class FatVolume {
public:
    // Reads the boot sector and the FAT in use. Ok; 157 when the image holds no FAT
    // volume; 161 when the image ends inside the FAT; 100.
    dos::Result Load(ImageIo& io);

    const Geometry& geometry() const { return g_; }
    bool IsCluster(std::uint32_t c) const { return c >= 2 && c - 2 < g_.clusterCount; }
    // The FAT entry of a cluster (2 to clusterCount + 1).
    std::uint32_t Entry(std::uint32_t cluster) const;

    // Follows the chain that starts at first. want > 0: exactly that many clusters
    // (a file of known size); want = 0: up to the end mark, at most limit clusters (a
    // directory). out keeps the clusters passed before a fault. Ok; 100 when the chain
    // loops, meets a free cluster or one marked bad, ends too early or is too long;
    // 158 when it leaves the disk.
    dos::Result Chain(std::uint32_t first, std::uint32_t want, std::vector<std::uint32_t>& out,
                      std::uint32_t limit = 0) const;

    // Counted once: the table does not change after Load.
    std::uint64_t FreeClusters() const;

private:
    bool IsEnd(std::uint32_t v) const;
    bool IsBad(std::uint32_t v) const;

    Geometry g_;
    std::vector<std::uint8_t> fat_;
    mutable std::optional<std::uint64_t> freeClusters_;
};

}  // namespace plat::fat
