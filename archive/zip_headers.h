// The two ZIP headers Dexlo reads, stated once for the lister, the member data and the
// description: the central directory's file header and the local file header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "archive/le_bytes.h"
#include "archive/lister.h"
#include "archive/read_full.h"

namespace arch::zip {

// Central directory file header, 46 bytes followed by name, extra field and comment:
//
//   0            4        8     10     12   14   16    20     24     28  30  32  34     38     42      46
//  +------------+--------+-----+------+----+----+-----+------+------+---+---+---+------+------+-------+------
//  | "PK" 01h   | made   |flags|method|time|date| CRC | packed|orig- | n | e | c | disk,| ext. | local | name (n)
//  | 02h        | by (2),| (2) | (2)  |(2) |(2) | (4) | size  |inal  |   |   |   | int. | attr | header| extra (e)
//  |            | needed |     |      |    |    |     | (4)   |size  |   |   |   |  attr| (4)  | offset| comment (c)
//  +------------+--------+-----+------+----+----+-----+------+------+---+---+---+------+------+-------+------
//
// The next header starts 46 + n + e + c bytes further on.
constexpr std::size_t kCenOffMadeBy = 4;
constexpr std::size_t kCenOffFlags = 8;
constexpr std::size_t kCenOffMethod = 10;
constexpr std::size_t kCenOffDate = 14;
constexpr std::size_t kCenOffCrc = 16;
constexpr std::size_t kCenOffPackedSize = 20;
constexpr std::size_t kCenOffOriginalSize = 24;
constexpr std::size_t kCenOffNameLength = 28;
constexpr std::size_t kCenOffExtraLength = 30;
constexpr std::size_t kCenOffCommentLength = 32;
constexpr std::size_t kCenOffAttr = 38;
constexpr std::size_t kCenOffLocalHeader = 42;
constexpr std::size_t kCentralHeaderSize = 46;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagSizesAfterData = 0x0008;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// The length of the central header at h, its name, extra field and comment included
// (the fixed part must lie inside what was read).
inline std::uint64_t CentralHeaderLength(const std::uint8_t* h) {
    return kCentralHeaderSize + std::uint64_t{Le16(h + kCenOffNameLength)} + Le16(h + kCenOffExtraLength) +
           Le16(h + kCenOffCommentLength);
}

// Local file header, 30 bytes followed by name and extra field, then the data:
//
//   0              4         6       8        10     12     14    18       22         26  28  30
//  +--------------+---------+-------+--------+------+------+-----+--------+----------+---+---+----------+-----------+------
//  | "PK" 03h 04h | version | flags | method | time | date | CRC | packed | original | n | e | name (n) | extra (e) |
//  data
//  +--------------+---------+-------+--------+------+------+-----+--------+----------+---+---+----------+-----------+------
//
// With flag bit 3 the CRC and sizes may be 0 here, and follow the data instead.
constexpr std::string_view kLocalSignature("PK\x03\x04", 4);
constexpr std::size_t kLocOffFlags = 6;
constexpr std::size_t kLocOffMethod = 8;
constexpr std::size_t kLocOffDate = 12;
constexpr std::size_t kLocOffCrc = 14;
constexpr std::size_t kLocOffPackedSize = 18;
constexpr std::size_t kLocOffOriginalSize = 22;
constexpr std::size_t kLocOffNameLength = 26;
constexpr std::size_t kLocOffExtraLength = 28;
constexpr std::size_t kLocalHeaderSize = 30;

// Where the data of the member whose local header lies at localHeader starts; none
// when no local header can be read there.
inline std::optional<std::uint64_t> DataStart(ByteSource& source, std::uint64_t localHeader) {
    std::array<std::uint8_t, kLocalHeaderSize> local{};
    if (!ReadFull(source, localHeader, local) || !HasBytesAt(Bytes(local), 0, kLocalSignature)) return std::nullopt;
    return localHeader + kLocalHeaderSize + Le16(&local[kLocOffNameLength]) + Le16(&local[kLocOffExtraLength]);
}

}  // namespace arch::zip
