// The CRC-16 that LZH headers carry: polynomial A001h (reflected), starting at 0.
#pragma once

#include <cstdint>

#include "archive/le_bytes.h"

namespace arch {

// The CRC of bytes, going on from crc (the CRC of the bytes before them).
inline std::uint16_t Crc16(Bytes bytes, std::uint16_t crc = 0) {
    for (std::uint8_t b : bytes) {
        crc = static_cast<std::uint16_t>(crc ^ b);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

}  // namespace arch
