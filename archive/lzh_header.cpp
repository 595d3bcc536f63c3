#include "archive/lzh_header.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>
#include <string_view>

#include "archive/crc16.h"
#include "archive/le_bytes.h"
#include "archive/member_date.h"

namespace arch {

namespace {

// Levels 0 and 1 (little-endian); "size" counts the header bytes after the first two:
//
//   0      1      2             7          11         15     17     19     20      21   22       22+n
//  +------+------+-------------+----------+----------+------+------+------+-------+----+--------+------+----
//  | size | sum  | method      | packed   | original | time | date | attr | level | n  | name   | CRC  | ...
//  |      |      | "-lhN-" (5) | size (4) | size (4) | (2)  | (2)  | (1)  | (1)   |    | (n)    | (2)  |
//  +------+------+-------------+----------+----------+------+------+------+-------+----+--------+------+----
//
// "sum" is the sum of the "size" bytes after the first two. Level 0 may end in an
// extension area, or with the name (no CRC, in the oldest archives). Level 1 ends in an OS byte and the size of the
// first extension header (2), and its packed size counts the extension headers that follow the header, before the data.
// The next header starts at position + 2 + size + packed size.
constexpr std::size_t kOffHeaderSize = 0;
constexpr std::size_t kOffChecksum = 1;
constexpr std::size_t kOffPackedSize = 7;
constexpr std::size_t kOffOriginalSize = 11;
constexpr std::size_t kOffDate = 17;
constexpr std::size_t kOffAttr = 19;
constexpr std::size_t kOffLevel = 20;
constexpr std::size_t kOffNameLength = 21;
constexpr std::size_t kOffName = 22;
constexpr std::size_t kCrcSize = 2;
constexpr std::size_t kLevel1Tail = 3;  // OS byte and the first extension size

// Level 2: "size" (2) is the whole header, extension headers included:
//
//   0          2             7          11         15          19     20      21     23   24         26
//  +----------+-------------+----------+----------+-----------+------+-------+------+----+----------+------------
//  | size (2) | method (5)  | packed   | original | Unix time | attr | level | data | OS | first    | extension
//  |          |             | size (4) | size (4) | (4)       |      |       | CRC  |    | ext size | headers ...
//  +----------+-------------+----------+----------+-----------+------+-------+------+----+----------+------------
//
// Level 3: the same up to the OS byte, with the first two bytes the width of the size
// fields (4), then the whole header's size (4) at 24 and the first extension size (4)
// at 28. The next header starts at position + size + packed size.
constexpr std::size_t kOffUnixTime = 15;
constexpr std::size_t kLevel2Fixed = 26;
constexpr std::size_t kOffLevel3Size = 24;
constexpr std::size_t kLevel3Fixed = 32;
constexpr std::size_t kLevel3Width = 4;
// Headers are small; a level-3 header stating more is taken as damage.
constexpr std::uint64_t kMaxLevel3Header = 1 << 20;
constexpr std::size_t kFirstRead = 2 + 255;

// An extension header: its type (1), its data, and the size of the next one (2 or 4
// bytes, 0 after the last), its own size given by the one before it.
constexpr std::uint8_t kExtHeaderCrc = 0x00;
constexpr std::uint8_t kExtFileName = 0x01;
constexpr std::uint8_t kExtDirectory = 0x02;
constexpr std::uint8_t kExtDosAttr = 0x40;
constexpr std::uint8_t kExtSizes = 0x42;  // packed size (8), original size (8)
constexpr char kDirSeparator = '\xff';

struct Extensions {
    std::optional<std::string> name;
    std::string dir;
    std::optional<std::uint8_t> attr;
    std::optional<std::uint64_t> packed, original;
    std::optional<std::size_t> crcAt;  // where the header CRC lies in the header
    std::uint64_t total = 0;           // bytes of all extension headers
};

std::uint64_t LeWidth(const std::uint8_t* p, std::size_t width) { return width == 2 ? Le16(p) : Le32(p); }

std::string AsText(Bytes b) { return std::string(TextAt(b, 0, b.size())); }

// Takes what an extension header tells; dataAt is where its data lies in the header.
void Take(std::uint8_t type, Bytes data, std::size_t dataAt, Extensions& x) {
    switch (type) {
        case kExtHeaderCrc:
            if (data.size() >= kCrcSize) x.crcAt = dataAt;
            break;
        case kExtFileName: x.name = AsText(data); break;
        case kExtDirectory: x.dir = AsText(data); break;
        case kExtDosAttr:
            if (!data.empty()) x.attr = data[0];
            break;
        case kExtSizes:
            if (data.size() >= 16) {
                x.packed = Le64(data.data());
                x.original = Le64(data.data() + 8);
            }
            break;
        default: break;
    }
}

// The chain of extension headers inside a level-2 or level-3 header, from the size
// field at sizeAt; false when it runs out of the header.
bool ReadExtensionsIn(Bytes header, std::size_t sizeAt, std::size_t width, Extensions& x) {
    std::uint64_t size = LeWidth(&header[sizeAt], width);
    std::uint64_t off = sizeAt + width;
    while (size != 0) {
        if (size < 1 + width || !Fits(header, off, size)) return false;
        const std::size_t at = static_cast<std::size_t>(off);
        Take(header[at], header.subspan(at + 1, static_cast<std::size_t>(size) - 1 - width), at + 1, x);
        x.total += size;
        off += size;
        size = LeWidth(&header[static_cast<std::size_t>(off) - width], width);
    }
    return true;
}

// The chain of level-1 extension headers that follows the header at pos, inside its
// skip (packed) size; false when it does not fit in it or in the file.
bool ReadExtensionsAfter(HeaderBytes& bytes, std::uint64_t pos, std::uint64_t size, std::uint64_t skip, Extensions& x) {
    while (size != 0) {
        if (size < 1 + 2 || size > skip - x.total) return false;
        const std::optional<Bytes> ext = bytes.At(pos, static_cast<std::size_t>(size));
        if (!ext || ext->size() < size) return false;
        Take((*ext)[0], ext->subspan(1, ext->size() - 3), 0, x);
        x.total += size;
        pos += size;
        size = Le16(&(*ext)[ext->size() - 2]);
    }
    return true;
}

// The directory with its separators as "/", joined to the file name as a ZIP path.
std::string Joined(std::string dir, std::string_view name) {
    for (char& c : dir)
        if (c == kDirSeparator) c = '/';
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    dir += name;
    return dir;
}

// The sum check of levels 0 and 1 over the header's bytes after the first two.
bool ChecksumRight(Bytes header) {
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < header.size(); ++i) sum = static_cast<std::uint8_t>(sum + header[i]);
    return sum == header[kOffChecksum];
}

// The CRC check of levels 2 and 3: the whole header, its CRC field taken as zero.
bool CrcRight(Bytes header, std::optional<std::size_t> crcAt) {
    if (!crcAt) return false;
    constexpr std::array<std::uint8_t, kCrcSize> kZero{};
    std::uint16_t crc = Crc16(header.first(*crcAt));
    crc = Crc16(kZero, crc);
    crc = Crc16(header.subspan(*crcAt + kCrcSize), crc);
    return crc == Le16(&header[*crcAt]);
}

// The fields of the first 22 bytes that every level shares.
void TakeCommon(Bytes h, LzhHeader& out) {
    out.size = Le32(&h[kOffOriginalSize]);
    out.attr = h[kOffAttr];
}

void TakeExtensions(const Extensions& x, std::string_view baseName, LzhHeader& out) {
    out.name = Joined(x.dir, x.name ? std::string_view(*x.name) : baseName);
    if (x.attr) out.attr = *x.attr;
    if (x.original) out.size = *x.original;
}

LzhHeader ReadLevel0Or1(HeaderBytes& bytes, std::uint64_t pos, Bytes fixed) {
    LzhHeader out;
    const bool level1 = fixed[kOffLevel] == 1;
    const std::size_t headerSize = 2 + std::size_t{fixed[kOffHeaderSize]};
    const std::size_t nameLength = fixed[kOffNameLength];
    // Level 0 headers of the first LHarc end with the name, without the data's CRC.
    if (kOffName + nameLength + (level1 ? kCrcSize + kLevel1Tail : 0) > headerSize) return out;
    const std::optional<Bytes> h = bytes.At(pos, headerSize);
    if (!h || h->size() < headerSize) return out;  // the end of the file cuts it short

    TakeCommon(*h, out);
    out.date = Le16(&(*h)[kOffDate]);
    out.verified = ChecksumRight(*h);
    const std::string baseName(TextAt(*h, kOffName, nameLength));
    const std::uint64_t skip = Le32(&(*h)[kOffPackedSize]);
    if (!level1) {
        out.name = baseName;
        out.next = Beyond(pos, headerSize, skip);
        out.is = LzhHeader::Is::Member;
        return out;
    }
    Extensions x;
    const std::uint64_t firstSize = Le16(&(*h)[headerSize - 2]);
    if (!ReadExtensionsAfter(bytes, pos + headerSize, firstSize, skip, x)) return out;
    TakeExtensions(x, baseName, out);
    out.next = x.packed ? Beyond(pos + headerSize, x.total, *x.packed) : Beyond(pos, headerSize, skip);
    out.is = LzhHeader::Is::Member;
    return out;
}

LzhHeader ReadLevel2Or3(HeaderBytes& bytes, std::uint64_t pos, Bytes fixed) {
    LzhHeader out;
    const bool level3 = fixed[kOffLevel] == 3;
    std::uint64_t headerSize = Le16(&fixed[kOffHeaderSize]);
    if (level3) {
        if (fixed.size() < kLevel3Fixed || headerSize != kLevel3Width) return out;
        headerSize = Le32(&fixed[kOffLevel3Size]);
        if (headerSize > kMaxLevel3Header) return out;
    }
    const std::size_t fixedSize = level3 ? kLevel3Fixed : kLevel2Fixed;
    if (headerSize < fixedSize) return out;
    const std::optional<Bytes> h = bytes.At(pos, static_cast<std::size_t>(headerSize));
    if (!h || h->size() < headerSize) return out;

    TakeCommon(*h, out);
    out.date = MemberDateOf(Le32(&(*h)[kOffUnixTime]));
    Extensions x;
    const std::size_t width = level3 ? kLevel3Width : 2;
    if (!ReadExtensionsIn(*h, fixedSize - width, width, x)) return out;
    out.verified = CrcRight(*h, x.crcAt);
    TakeExtensions(x, {}, out);
    out.next = Beyond(pos, headerSize, x.packed ? *x.packed : Le32(&(*h)[kOffPackedSize]));
    out.is = LzhHeader::Is::Member;
    return out;
}

}  // namespace

LzhHeader ReadLzhHeader(HeaderBytes& bytes, std::uint64_t pos) {
    // A whole level-0 or level-1 header (and most others), so that taking the whole
    // header after its fixed part reads nothing more; fewer at the end of the file.
    const std::optional<Bytes> first = bytes.At(pos, kFirstRead);
    if (!first || first->empty()) return {};
    if ((*first)[kOffHeaderSize] == 0) {
        LzhHeader end;
        end.is = LzhHeader::Is::End;
        return end;
    }
    if (first->size() <= kOffName) return {};
    // The fixed part of every level, copied: a longer header is read into the buffer.
    std::array<std::uint8_t, kLevel3Fixed> copy{};
    const std::size_t got = std::min(first->size(), kLevel3Fixed);
    std::copy_n(first->begin(), got, copy.begin());
    const Bytes head(copy.data(), got);
    // Levels beyond 3 have never been written; they are read as level 0 was always read.
    switch (head[kOffLevel]) {
        case 2:
        case 3: return ReadLevel2Or3(bytes, pos, head);
        default: return ReadLevel0Or1(bytes, pos, head);
    }
}

}  // namespace arch
