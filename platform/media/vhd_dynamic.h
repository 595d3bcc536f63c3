// A dynamic (sparse) VHD: the disk in blocks of equal size, stored only once written.
// After the copy of the footer at the start comes the dynamic disk header (big-endian,
// at the footer's data offset, 1024 bytes):
//   0 cookie "cxsparse" (8)   8 data offset, unused, all ones (8)
//   16 table offset: where the block allocation table is (8)
//   24 header version 00010000h (4)   28 max table entries (4)
//   32 block size, a power of two, 2 MiB as made (4)   36 checksum, as the footer's (4)
//   40 parent's unique id (16), time stamp (4), name (512) and locators (8 x 24): used
//   by differencing disks only
// The block allocation table: one 4-byte entry per block, the sector (of 512 bytes)
// in the file where the block starts, or FFFFFFFFh for a block never written, which
// reads as zeros. A block is a bitmap of its sectors (one bit each, rounded up to whole
// sectors) followed by its data; the bitmap is not needed to read, and a write sets
// the bits of the sectors it writes.
#pragma once

#include <memory>

#include "platform/media/fat_io.h"
#include "platform/media/vhd_footer.h"

namespace plat::fat {

// The disk a dynamic VHD holds. Ok; 157 when its header or table is damaged or the disk
// is larger than the table covers; 100, 161. A write into a block never written fails
// with 150: a label goes where mkfs wrote.
dos::Result OpenDynamicVhd(std::shared_ptr<ImageIo> file, const VhdFooter& footer, std::shared_ptr<ImageIo>& out);

}  // namespace plat::fat
