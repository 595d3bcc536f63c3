#include "archive/zoo_lister.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/dos_attr.h"
#include "archive/le_bytes.h"
#include "archive/member_name.h"
#include "archive/read_full.h"

namespace arch {

namespace {

// Archive header (little-endian); 34 bytes in the oldest archives, 42 since zoo 2.0,
// whose further fields (header type, archive comment, version data) are not needed:
//
//   0                  20          24          28          32     33     34
//  +------------------+-----------+-----------+-----------+------+------+-- ...
//  | text, ^Z-ended   | tag       | start of  | minus     | major| minor|
//  | (20)             | FDC4A7DCh | entries   | start     | ver. | ver. |
//  +------------------+-----------+-----------+-----------+------+------+-- ...
//
// start + minus = 0 is the header's own consistency check.
constexpr std::uint32_t kZooTag = 0xFDC4A7DC;
constexpr int kHdrOffTag = 20;
constexpr int kHdrOffStart = 24;
constexpr int kHdrOffMinus = 28;
constexpr std::size_t kMinHeaderSize = 34;

// Directory entry, 51 bytes of type 1, 56 bytes of type 2 plus its variable part:
//
//   0      4     5     6      10     14     16     18     20      24      28   29   30   31
//  +------+-----+-----+------+------+------+------+------+-------+-------+----+----+----+-----+--
//  | tag  | type| pack| next | data | date | time | data | orig. | packed| maj| min| del| file|
//  |      |     | meth| entry| pos  |      |      | CRC16| size  | size  | ver| ver|    | str.|
//  +------+-----+-----+------+------+------+------+------+-------+-------+----+----+----+-----+--
//   32        36      38                  51         53     54       56
//  -+---------+-------+------------------+----------+------+--------+------------------------
//   | comment | cmt   | name (13),       | var part | time | entry  | variable part
//   | pos     | len   | NUL-ended        | length v | zone | CRC-16 | (v bytes)
//  -+---------+-------+------------------+----------+------+--------+------------------------
//
// The entry whose next is 0 closes the chain and is no member. The CRC-16 covers the
// 56 bytes and the variable part, computed with its own field as zero.
constexpr int kDirOffTag = 0;
constexpr int kDirOffType = 4;
constexpr int kDirOffNext = 6;
constexpr int kDirOffDate = 14;
constexpr int kDirOffOriginalSize = 20;
constexpr int kDirOffDeleted = 30;
constexpr int kDirOffName = 38;
constexpr int kDirNameField = 13;
constexpr int kDirOffVarLength = 51;
constexpr int kDirOffCrc = 54;
constexpr std::size_t kType1Size = 51;
constexpr std::size_t kType2Size = 56;

// Variable part, each field present only as far as its length v reaches:
//
//   0     1     2              2+l              2+l+d     4+l+d        7+l+d
//  +-----+-----+--------------+----------------+---------+------------+-------------
//  | l   | d   | long name (l)| directory (d)  | system  | attributes | version
//  |     |     | NUL-ended    | NUL-ended      | id (2)  | (3)        | flag, number
//  +-----+-----+--------------+----------------+---------+------------+-------------
//
// Attributes with bits 23-22 = 01 hold a Unix mode in their low 9 bits; on an MS-DOS
// system they hold the DOS attribute byte; 0 is none stored.
constexpr std::size_t kVarOffNames = 2;
constexpr std::size_t kSystemIdSize = 2;
constexpr std::size_t kAttributesSize = 3;
constexpr std::uint32_t kAttrKindShift = 22;
constexpr std::uint32_t kAttrKindUnix = 1;
constexpr std::uint32_t kUnixModeBits = 0777;
constexpr std::uint16_t kSystemMsDos = 1;

enum class EntryType : std::uint8_t { Short = 1, Long = 2 };

constexpr std::array<std::uint16_t, 256> kCrc16Table = [] {
    std::array<std::uint16_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
        t[i] = static_cast<std::uint16_t>(c);
    }
    return t;
}();

std::uint16_t Crc16(std::uint16_t crc, Bytes data) {
    for (std::uint8_t b : data) crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ b) & 0xFF]);
    return crc;
}

// The entry's CRC-16 as computed with its own field zero.
bool EntryCrcMatches(Bytes fixed, Bytes var) {
    std::array<std::uint8_t, kType2Size> copy{};
    std::copy(fixed.begin(), fixed.begin() + kType2Size, copy.begin());
    copy[kDirOffCrc] = copy[kDirOffCrc + 1] = 0;
    return Crc16(Crc16(0, copy), var) == Le16(&fixed[kDirOffCrc]);
}

std::uint8_t AttrOf(std::uint16_t systemId, std::optional<std::uint32_t> fattr) {
    if (!fattr || *fattr == 0) return kDosArchive;
    if ((*fattr >> kAttrKindShift) == kAttrKindUnix) return DosAttrFromUnixMode(*fattr & kUnixModeBits);
    if (systemId == kSystemMsDos) return static_cast<std::uint8_t>(*fattr & 0xFF);
    return kDosArchive;
}

// Name, size, date and attributes of a member entry; false when its variable part
// does not hold the names it declares.
bool DescribeMember(Bytes fixed, Bytes var, std::string& name, std::string& longName, Member& m) {
    std::string_view base = UpToNul(TextAt(fixed, kDirOffName, kDirNameField));
    std::string_view dir;
    std::uint16_t systemId = 0;
    std::optional<std::uint32_t> fattr;
    if (!var.empty()) {
        const std::size_t l = var[0];
        const std::size_t d = var.size() > 1 ? var[1] : 0;
        if (!Fits(var, kVarOffNames, l + d)) return false;
        if (l > 0) base = UpToNul(TextAt(var, kVarOffNames, l));
        dir = UpToNul(TextAt(var, kVarOffNames + l, d));
        const std::size_t sys = kVarOffNames + l + d;
        if (Fits(var, sys, kSystemIdSize)) systemId = Le16(&var[sys]);
        if (Fits(var, sys + kSystemIdSize, kAttributesSize)) {
            const std::uint8_t* a = &var[sys + kSystemIdSize];
            fattr = static_cast<std::uint32_t>(a[0] | (a[1] << 8) | (a[2] << 16));
        }
    }
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    path += base;
    Cp437NameInto(path, name);
    m.name = name;
    longName = Utf8NameOf(path);
    m.longName = longName;
    m.size = Le32(&fixed[kDirOffOriginalSize]);
    m.date = Le16(&fixed[kDirOffDate]);
    m.attr = AttrOf(systemId, fattr);
    return true;
}

}  // namespace

ListResult ListZoo(ByteSource& source, MemberSink& sink) {
    std::array<std::uint8_t, kMinHeaderSize> header{};
    if (!ReadFull(source, 0, header) || Le32(&header[kHdrOffTag]) != kZooTag ||
        static_cast<std::uint32_t>(Le32(&header[kHdrOffStart]) + Le32(&header[kHdrOffMinus])) != 0)
        return ListResult::Unreadable;

    std::array<std::uint8_t, kType2Size> fixed{};
    std::vector<std::uint8_t> var;
    std::string name, longName;
    for (std::uint64_t pos = Le32(&header[kHdrOffStart]);;) {
        std::size_t got = 0;
        if (!source.ReadAt(pos, fixed, got) || got < kType1Size || Le32(&fixed[kDirOffTag]) != kZooTag)
            return ListResult::Damaged;
        const auto type = static_cast<EntryType>(fixed[kDirOffType]);
        if (type != EntryType::Short && type != EntryType::Long) return ListResult::Damaged;
        const std::uint64_t next = Le32(&fixed[kDirOffNext]);
        if (next == 0) return ListResult::Complete;

        var.clear();
        if (type == EntryType::Long) {
            if (got < kType2Size) return ListResult::Damaged;
            var.resize(Le16(&fixed[kDirOffVarLength]));
            if (!ReadFull(source, pos + kType2Size, var) || !EntryCrcMatches(fixed, var)) return ListResult::Damaged;
        }
        // Deleted entries (older generations, removed files) stay in the chain unlisted.
        if (fixed[kDirOffDeleted] == 0) {
            Member m;
            if (!DescribeMember(Bytes(fixed.data(), got), var, name, longName, m)) return ListResult::Damaged;
            if (!sink.Add(m)) return ListResult::Stopped;
        }
        // The chain only runs forward; one pointing back would loop.
        if (next <= pos) return ListResult::Damaged;
        pos = next;
    }
}

}  // namespace arch
