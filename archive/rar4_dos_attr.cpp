#include "archive/rar4_dos_attr.h"

#include <zlib.h>

#include <array>
#include <string_view>
#include <vector>

#include "archive/le_bytes.h"
#include "archive/read_full.h"

namespace arch {

namespace {

// The marker block, then blocks of this shape (little-endian):
//
//   0          2      3         5         7
//  +----------+------+---------+---------+------------------------------------
//  | CRC      | type | flags   | size    | the rest of the header (size - 7)
//  | (2)      |      | (2)     | (2)     |
//  +----------+------+---------+---------+------------------------------------
//
// CRC: the low half of the CRC-32 of the header from type on. With flag 8000h the
// header's first 4 bytes after size give the bytes of data that follow the header.
// A file header (type 74h) goes on:
//
//   7          11         15     16         20         24     25       26      28
//  +----------+----------+------+----------+----------+------+--------+-------+----------+---
//  | packed   | original | host | data     | DOS time | ver. | method | name  | attri-   | ...
//  | size (4) | size (4) | OS   | CRC (4)  | date (4) |      |        | size  | butes (4)|
//  +----------+----------+------+----------+----------+------+--------+-------+----------+---
//
// With flag 0100h, a high half of the packed size (4 bytes at 32) follows.
constexpr std::string_view kMarker("Rar!\x1a\x07\x00", 7);
constexpr std::size_t kBlockHead = 7;
constexpr int kOffType = 2;
constexpr int kOffFlags = 3;
constexpr int kOffSize = 5;
constexpr int kOffAddSize = 7;
constexpr int kOffHostOs = 15;
constexpr int kOffAttr = 28;
constexpr int kOffHighPacked = 32;
constexpr std::size_t kFileHeadMin = 32;
constexpr std::uint8_t kTypeFile = 0x74;
constexpr std::uint16_t kFlagAddSize = 0x8000;
constexpr std::uint16_t kFlagLargeFile = 0x0100;

enum class Host : std::uint8_t { MsDos = 0, OS2 = 1, Win32 = 2 };

// Blocks looked at before giving up: the marker, the archive header and the odd
// comment or service block come before a file header.
constexpr int kMaxBlocks = 16;

}  // namespace

std::optional<std::uint8_t> Rar4DosAttr(ByteSource& source, std::uint64_t from) {
    std::uint64_t pos = from;
    std::vector<std::uint8_t> header;
    for (int n = 0; n < kMaxBlocks; ++n) {
        std::array<std::uint8_t, kBlockHead> head{};
        if (!ReadFull(source, pos, head)) return std::nullopt;
        if (HasBytesAt(head, 0, kMarker)) {
            pos += kMarker.size();
            continue;
        }
        const std::uint16_t size = Le16(&head[kOffSize]);
        if (size < kBlockHead) return std::nullopt;
        header.resize(size);
        if (!ReadFull(source, pos, header)) return std::nullopt;
        const auto crc = crc32(0L, header.data() + kOffType, static_cast<uInt>(size - kOffType));
        if ((crc & 0xFFFF) != Le16(header.data())) return std::nullopt;
        const std::uint16_t flags = Le16(&header[kOffFlags]);
        if (header[kOffType] == kTypeFile) {
            if (size < kFileHeadMin) return std::nullopt;
            const auto host = static_cast<Host>(header[kOffHostOs]);
            if (host != Host::MsDos && host != Host::OS2 && host != Host::Win32) return std::nullopt;
            return header[kOffAttr];
        }
        std::uint64_t data = 0;
        if (flags & kFlagAddSize) {
            if (size < kOffAddSize + 4) return std::nullopt;
            data = Le32(&header[kOffAddSize]);
            if ((flags & kFlagLargeFile) && size >= kOffHighPacked + 4)
                data |= static_cast<std::uint64_t>(Le32(&header[kOffHighPacked])) << 32;
        }
        pos += size + data;
    }
    return std::nullopt;
}

}  // namespace arch
