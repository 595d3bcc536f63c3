// GUID partition tables (GPT), as USB media and newer disks carry them: a protective
// MBR (one entry of type EEh) in sector 0, the header in sector 1, the entries after
// it; a backup header in the disk's last sector. A hybrid MBR (the EEh entry beside
// MBR entries) is read as GPT, as Linux reads it.
//
// Header (sector 1, little-endian):
//   0 "EFI PART" (8)   8 revision (4)   12 header size, 92 to a sector (4)
//   16 CRC-32 of the header, taken as 0 for the sum (4)   20 reserved (4)
//   24 this header's sector (8)   32 the other header's sector (8)
//   40 first usable sector (8)   48 last usable sector (8)   56 disk GUID (16)
//   72 first sector of the entries (8)   80 number of entries (4)
//   84 size of an entry, 128 or a larger multiple of 8 (4)   88 CRC-32 of the entries (4)
// An entry:
//   0 type GUID, all zeros when unused (16)   16 unique GUID (16)
//   32 first sector (8)   40 last sector, inclusive (8)   48 attributes (8)
//   56 name, UTF-16LE (72)
// Partitions are numbered by their entry's place, 1 on, as sfdisk numbers them: unused
// entries keep their numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/fat_io.h"
#include "platform/media/partition_table.h"

namespace plat::fat {

// True when the header of sector 1 (or, when it is damaged, the backup in the last
// sector) is sound: its signature, sizes and both CRC-32s. out then holds the
// partitions in use in number order (type 0: GPT types are GUIDs), those that end past
// the image marked so.
bool ReadGptTable(ImageIo& io, std::vector<Partition>& out);

}  // namespace plat::fat
