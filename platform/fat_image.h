// The layout of a FAT12/FAT16 volume in a raw sector image: the boot sector's BPB,
// the file allocation table and its cluster chains.
//
// Boot sector fields read here (little-endian):
//   11 bytes per sector (2)   13 sectors per cluster (1)   14 reserved sectors (2)
//   16 number of FATs (1)     17 root directory entries (2) 19 total sectors (2)
//   21 media descriptor (1)   22 sectors per FAT (2)        32 total sectors, large (4)
//   38 extended boot signature 29h (1), then 39 serial (4), 43 volume label (11)
//
// Disk layout: reserved sectors | FAT copies | root directory | data clusters 2 ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/fat_io.h"

namespace plat::fat {

// Little-endian fields of the boot sector, the FAT and directory entries.
inline std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }
inline std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

constexpr std::size_t kBootSectorBytes = 512;
constexpr std::size_t kBootSignatureOffset = 38;
constexpr std::size_t kBootLabelOffset = 43;
constexpr std::uint8_t kExtendedBootSignature = 0x29;

struct Geometry {
    std::uint32_t bytesPerSector = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t reservedSectors = 0;
    std::uint32_t fatCount = 0;
    std::uint32_t rootEntries = 0;
    std::uint32_t totalSectors = 0;
    std::uint32_t sectorsPerFat = 0;
    std::uint8_t media = 0;
    bool extendedBoot = false;  // the boot sector holds a serial number and a label

    // Derived from the fields above.
    std::uint32_t rootSectors = 0;
    std::uint32_t firstRootSector = 0;
    std::uint32_t firstDataSector = 0;
    std::uint32_t clusterCount = 0;  // data clusters, numbered 2 to clusterCount + 1
    int fatBits = 0;                 // 12 or 16

    std::uint64_t ClusterBytes() const {
        return std::uint64_t{sectorsPerCluster} * bytesPerSector;
    }
    std::uint64_t SectorOffset(std::uint64_t sector) const { return sector * bytesPerSector; }
    // The image offset of a data cluster (2 to clusterCount + 1).
    std::uint64_t ClusterOffset(std::uint32_t cluster) const {
        return SectorOffset(firstDataSector) + std::uint64_t{cluster - 2} * ClusterBytes();
    }
    std::uint64_t RootOffset() const { return SectorOffset(firstRootSector); }
};

// Decodes and checks the BPB of a boot sector (n bytes, at least 62). False when its
// values are impossible or describe no FAT12/FAT16 volume.
bool ParseBootSector(const std::uint8_t* boot, std::size_t n, Geometry& g);

class FatVolume {
public:
    // Reads the boot sector and the first FAT of an image. 0; 157 when it holds no
    // FAT12/FAT16 volume; 158 when the FAT lies outside the image; 100.
    int Load(ImageIo& io);

    const Geometry& geometry() const { return g_; }
    bool IsCluster(std::uint32_t c) const { return c >= 2 && c - 2 < g_.clusterCount; }
    // The FAT entry of a cluster (2 to clusterCount + 1).
    std::uint32_t Entry(std::uint32_t cluster) const;

    // Follows the chain that starts at first. want > 0: exactly that many clusters
    // (a file of known size); want = 0: up to the end mark (a directory). 0; 100 when
    // the chain loops, meets a free or bad cluster, or ends too early; 158 when it
    // leaves the disk.
    int Chain(std::uint32_t first, std::uint32_t want, std::vector<std::uint32_t>& out) const;

    std::uint64_t FreeClusters() const;

private:
    bool IsEnd(std::uint32_t v) const { return v >= (g_.fatBits == 12 ? 0xFF8u : 0xFFF8u); }
    bool IsBad(std::uint32_t v) const { return v == (g_.fatBits == 12 ? 0xFF7u : 0xFFF7u); }

    Geometry g_;
    std::vector<std::uint8_t> fat_;
};

}  // namespace plat::fat
