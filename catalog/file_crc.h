// CRC-32 of the big runs of bytes a catalog file is written and checked in (the IEEE
// polynomial, as zlib's crc32), at several times zlib's speed on processors with
// carry-less multiplication. Short texts have line_crc.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace file_crc {

// The CRC of bytes continued from crc (0 for a fresh one), as crc32(crc, bytes).
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

}  // namespace file_crc
