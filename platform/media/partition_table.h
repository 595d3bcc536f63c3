// The partition table of a hard-disk image: the four entries of the master boot
// record and the logical partitions of its extended partitions, numbered as sfdisk
// (and Linux) number them: 1 to 4 by their slot in the MBR, 5 on for the logical
// partitions in the order of their chain.
//
// Master boot record (sector 0, 512 bytes):
//   446 four entries of 16 bytes   510 signature 55h AAh (2)
// An entry (little-endian):
//   0 status, 00h or 80h (1)   1 CHS of the first sector (3)   4 type (1)
//   5 CHS of the last sector (3)   8 first sector (4)   12 sector count (4)
// An extended partition (type 05h, 0Fh or 85h) holds a chain of extended boot
// records, each laid out as the MBR: entry 0 is a logical partition, its first sector
// counted from that record; entry 1 links the next record, counted from the start of
// the extended partition (a type of 0 ends the chain).
// An MBR with an entry of type EEh (protective or hybrid) stands for a GUID partition
// table, which is read instead (platform/media/gpt_table.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/fat_io.h"

namespace plat::fat {

constexpr std::uint64_t kMbrSectorBytes = 512;

struct Partition {
    int number = 0;
    std::uint8_t type = 0;
    std::uint64_t firstSector = 0;  // from the start of the disk
    std::uint64_t sectorCount = 0;
    bool inImage = true;  // false: it ends past the end of the image, and is not read

    std::uint64_t Offset() const { return firstSector * kMbrSectorBytes; }
    std::uint64_t Bytes() const { return sectorCount * kMbrSectorBytes; }
};

// True when sector 0 holds a sound MBR: the signature, status bytes 00h or 80h, every
// entry in use (type not 0) starting after sector 0 and at least one of them lying
// inside the image. out then holds the partitions in number order (extended ones
// included), those that end past the image marked so; logical partitions are read as
// far as their chain is sound and stays inside its extended partition.
bool ReadPartitionTable(ImageIo& io, std::vector<Partition>& out);

bool IsExtendedType(std::uint8_t type);

}  // namespace plat::fat
