// A fixed-size VHD (a Virtual PC or Hyper-V disk): the raw disk image followed by a
// footer of 512 bytes, whose fields are big-endian:
//   0 cookie "conectix" (8)   8 features (4)   12 format version (4)
//   16 data offset, all ones for a fixed disk (8)   24 time stamp (4)
//   28 creator application (4)   32 creator version (4)   36 creator host (4)
//   40 original size (8)   48 current size (8)   56 geometry (4)
//   60 disk type, 2 for a fixed disk (4)   64 checksum (4): the ones' complement of
//   the sum of the footer's bytes, the checksum's own bytes taken as 0
//   68 unique id (16)   84 saved state (1)   85 reserved, 0 (427)
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fat_io.h"

namespace plat::fat {

constexpr std::uint64_t kVhdFooterBytes = 512;

// The size of the raw image in front of the footer, when the last 512 bytes are the
// footer of a fixed disk; nothing otherwise.
std::optional<std::uint64_t> FixedVhdDataSize(ImageIo& io);

}  // namespace plat::fat
