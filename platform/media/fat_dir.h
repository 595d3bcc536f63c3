// Directories of a FAT image: the root directory region (FAT12, FAT16) or chain
// (FAT32) and subdirectories on cluster chains, as DOS sees them.
//
// A directory entry (32 bytes, little-endian):
//   0 name (8, blank padded; 00h ends the directory, E5h marks a deleted entry,
//     05h stands for a first character E5h)   8 extension (3)   11 attribute (1)
//   20 first cluster, high word (2, FAT32 only)   22 time (2)   24 date (2)
//   26 first cluster (2)   28 size (4)
// Long-file-name entries carry the attribute 0Fh and are not shown as entries: the
// entry they stand before gets their name (platform/media/vfat_name.h); the volume label
// is the root entry with attribute 08h and is seen only by the label calls. A name
// byte CR, LF or ^Z (a damaged entry) is given as "_", so that no text line of the
// program ever breaks on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_image.h"
#include "platform/media/fat_io.h"

namespace plat::fat {

constexpr std::size_t kEntryBytes = 32;
constexpr std::uint32_t kRootCluster = 0;  // the root directory, not on a chain

enum class SlotKind { End, Free, LongName, Label, Entry };
SlotKind ClassifySlot(const std::uint8_t* slot);

// The raw bytes of one directory up to its end mark, and where each slot lies in
// the image (for writing one back).
struct DirBytes {
    std::vector<std::uint8_t> bytes;          // whole slots
    std::vector<std::uint64_t> chunkOffsets;  // image offset of each cluster (one for the root)
    std::uint64_t chunkBytes = 0;
    std::optional<std::uint64_t> failedSector;  // after a read that failed: the first sector it could not read

    std::size_t SlotCount() const { return bytes.size() / kEntryBytes; }
    const std::uint8_t* Slot(std::size_t i) const { return bytes.data() + i * kEntryBytes; }
    std::uint64_t SlotOffset(std::size_t i) const {
        std::uint64_t at = std::uint64_t{i} * kEntryBytes;
        return chunkOffsets[static_cast<std::size_t>(at / chunkBytes)] + at % chunkBytes;
    }
};

// Reads a directory: the root (kRootCluster) or the one whose chain starts at
// cluster. Reading stops after the cluster that holds the end mark; damage after it
// does not matter. On a fault out keeps the whole slots read before it. Ok; 100 (a
// chain that loops, meets a bad or free cluster, or is longer than DOS allows); 158;
// 161 (the image ends inside the directory).
dos::Result ReadDirBytes(ImageIo& io, const FatVolume& vol, std::uint32_t cluster, DirBytes& out);

// A name or label byte as it is given: CR, LF and ^Z become "_".
char NameByte(std::uint8_t b);

// An entry as the directory services give it, with its first cluster.
struct FatEntry {
    DirEntry entry;
    std::uint32_t firstCluster = 0;
};

// The entries DOS shows of a directory, in their order on the disk: files,
// subdirectories, "." and ".."; no label, no deleted or long-name entries. On a fault
// out keeps the entries read before it; the codes are those of ReadDirBytes, and
// failedSector (when given) the sector whose read failed, where one did.
dos::Result ListDir(ImageIo& io, const FatVolume& vol, std::uint32_t cluster, std::vector<FatEntry>& out,
                    std::optional<std::uint64_t>* failedSector = nullptr);

// Finds an entry by name (case-insensitive) in a directory; an entry read before a
// fault is found. Ok, 2, 100, 158, 161.
dos::Result FindEntry(ImageIo& io, const FatVolume& vol, std::uint32_t cluster, std::string_view name, FatEntry& found);

// The first cluster of the directory at path (kRootCluster for the root). Ok; 3 when
// a component is missing or not a directory; 100 when an entry names a directory
// that cannot be one; 158.
dos::Result ResolveDir(ImageIo& io, const FatVolume& vol, const DirPath& path, std::uint32_t& cluster);

}  // namespace plat::fat
