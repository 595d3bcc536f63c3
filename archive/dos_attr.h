// DOS attribute bytes for members whose archive keeps a Unix mode instead.
#pragma once

#include <cstdint>

namespace arch {

constexpr std::uint8_t kDosReadOnly = 0x01;
constexpr std::uint8_t kDosHidden = 0x02;
constexpr std::uint8_t kDosSystem = 0x04;
constexpr std::uint8_t kDosDirectory = 0x10;
constexpr std::uint8_t kDosArchive = 0x20;

constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixDirectory = 0040000;
constexpr std::uint32_t kUnixOwnerWrite = 0200;

// As the host drives give host files: a directory 10h, anything else 20h, and 01h
// added when the owner has no write permission.
constexpr std::uint8_t DosAttrFromUnixMode(std::uint32_t mode) {
    const std::uint8_t kind = (mode & kUnixTypeMask) == kUnixDirectory ? kDosDirectory : kDosArchive;
    return static_cast<std::uint8_t>(kind | ((mode & kUnixOwnerWrite) ? 0 : kDosReadOnly));
}

}  // namespace arch
