// The footer of a VHD (a Virtual PC or Hyper-V disk): 512 bytes at the end of the
// file, and for a dynamic or differencing disk a copy of it at the start. Its fields
// are big-endian:
//   0 cookie "conectix" (8)   8 features (4)   12 format version (4)
//   16 data offset: all ones for a fixed disk, else where the dynamic disk header is (8)
//   24 time stamp (4)   28 creator application (4)   32 creator version (4)
//   36 creator host (4)   40 original size (8)   48 current size (8)   56 geometry (4)
//   60 disk type: 2 fixed, 3 dynamic, 4 differencing (4)   64 checksum (4): the ones'
//   complement of the sum of the footer's bytes, the checksum's own bytes taken as 0
//   68 unique id (16)   84 saved state (1)   85 reserved, 0 (427)
// A fixed disk is the raw disk image followed by the footer.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/media/fat_io.h"

namespace plat::fat {

constexpr std::uint64_t kVhdFooterBytes = 512;

enum class VhdType { Fixed, Dynamic, Differencing };

struct VhdFooter {
    VhdType type = VhdType::Fixed;
    std::uint64_t dataOffset = 0;   // a dynamic disk's header
    std::uint64_t currentSize = 0;  // the size of the disk it holds
    std::uint64_t at = 0;           // where the footer at the end starts
};

// The footer of the last 512 bytes; for a dynamic or differencing disk whose last
// copy is damaged (a file cut short), the copy at the start. Nothing when neither is
// a sound footer of a known disk type.
std::optional<VhdFooter> ReadVhdFooter(ImageIo& io);

std::uint32_t Be32(const std::uint8_t* p);
std::uint64_t Be64(const std::uint8_t* p);

}  // namespace plat::fat
