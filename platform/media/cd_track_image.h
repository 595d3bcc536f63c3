// A data track of a CD image dumped sector by sector (a BIN file), as the 2048-byte
// sectors an ISO 9660 reader reads. A raw sector of 2352 bytes:
//   0 sync: 00h, ten FFh, 00h (12)   12 address, minute second frame (3)   15 mode (1)
//   mode 1: 16 user data (2048)   2064 error detection and correction (288)
//   mode 2 form 1: 16 subheader (8)   24 user data (2048)   2072 EDC and ECC (280)
// A MODE1/2048 track holds the user data alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/media/fat_io.h"

namespace plat::cd {

constexpr std::uint32_t kUserBytes = 2048, kRawBytes = 2352;

struct TrackLayout {
    std::uint64_t startByte = 0;  // of its first sector in the file
    std::uint64_t sectors = 0;
    std::uint32_t sectorBytes = 0;  // 2048 or 2352
    std::uint32_t dataAt = 0;       // 0, 16 or 24
};

// The track's sectors as an image of 2048-byte sectors; read-only.
std::shared_ptr<fat::ImageIo> MakeTrackImage(std::shared_ptr<fat::ImageIo> file, const TrackLayout& track);

// A BIN file alone: when it begins with the sync pattern of a raw mode 1 or mode 2
// sector, its sectors from the start to the last whole one.
std::optional<TrackLayout> RawTrackOf(fat::ImageIo& file);

}  // namespace plat::cd
