// Rock Ridge names on an ISO 9660 disc: the NM entries of a directory record's system
// use area (SUSP), which may go on in continuation areas elsewhere on the disc (CE).
//
// A system use area follows the record's name (and the pad byte after a name of even
// length), less the bytes the SP entry of the root's "." record says to skip. It is a
// run of entries, each:
//   0 signature (2)   2 length of the entry, these 4 bytes included (1)   3 version (1)
// SP (in the root's "." record only):  4 check bytes BEh EFh (2)   6 bytes to skip (1)
// NM:  4 flags (1: 01h the name goes on in the next NM, 02h ".", 04h "..")   5 name
// CE:  4 block (4 LE, 4 BE)   12 offset in it (4 LE, 4 BE)   20 length (4 LE, 4 BE)
// ST:  the area ends.
// An entry shorter than 4 bytes or longer than what is left ends its area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/media/fat_io.h"

namespace plat::iso {

// Names longer than this are cut: no file system gives one.
constexpr std::size_t kMaxRockRidgeName = 1024;

// The bytes to skip at the start of each system use area when the area (the root's
// "." record's) holds an SP entry; nullopt when it does not (no SUSP on the disc).
std::optional<std::uint8_t> SuspSkip(const std::uint8_t* area, std::size_t bytes);

// The name the NM entries of a system use area give, following at most a few CE
// continuation areas read from io; empty when there is none. The bytes as recorded.
std::string RockRidgeName(fat::ImageIo& io, std::uint32_t blockBytes, const std::uint8_t* area, std::size_t bytes);

}  // namespace plat::iso
