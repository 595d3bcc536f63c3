#include "archive/arj_lister.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "archive/dos_attr.h"
#include "archive/le_bytes.h"
#include "archive/member_date.h"
#include "archive/member_name.h"
#include "archive/read_full.h"

namespace arch {

namespace {

// Every ARJ header, the archive's main header and each member's, is one block
// (little-endian):
//
//   0     1     2        4                        4+n          8+n      10+n
//  +-----+-----+--------+------------------------+------------+--------+--------------
//  | 60h | EAh | n (2)  | basic header (n bytes) | CRC-32 of  | e (2)  | extended header
//  |     |     |        | n <= 2600              | the basic  |        | (e bytes), its
//  |     |     |        |                        | header     |        | CRC-32, next e ...
//  +-----+-----+--------+------------------------+------------+--------+--------------
//
// n = 0 ends the archive; e = 0 ends the extended headers. A member's packed data
// follows its last extended-header size field.
constexpr std::uint8_t kArjId0 = 0x60;
constexpr std::uint8_t kArjId1 = 0xEA;
constexpr std::uint64_t kBlockPrefix = 4;  // id and n
constexpr std::uint16_t kMaxBasicSize = 2600;
constexpr std::uint64_t kCrcSize = 4;
constexpr std::uint64_t kExtSizeField = 2;

// Basic header:
//
//   0      1      2      3      4      5      6      7      8          12         16
//  +------+------+------+------+------+------+------+------+----------+----------+----------
//  | f    | ver. | min. | host | flags| method| type | resv.| time     | packed   | original
//  |      |      | ver. | OS   |      |      |      |      | stamp (4)| size (4) | size (4)
//  +------+------+------+------+------+------+------+------+----------+----------+----------
//   20         24     26     28     30        f
//  -+----------+------+------+------+- ... --+------------------+-----------------+
//   | CRC-32   | name | mode | host | extra  | name, NUL-ended  | comment,        |
//   | of data  | pos. | (2)  | data | data   |                  | NUL-ended       |
//  -+----------+------+------+------+- ... --+------------------+-----------------+
//
// f, the first header's size, is where the name starts. On DOS-like hosts the time
// stamp is a DOS time and date (the date its high word) and the mode the DOS attribute
// word; on Unix hosts they are a Unix time and mode.
constexpr int kOffFirstSize = 0;
constexpr int kOffHostOs = 3;
constexpr int kOffFileType = 6;
constexpr int kOffTimeStamp = 8;
constexpr int kOffPackedSize = 12;
constexpr int kOffOriginalSize = 16;
constexpr int kOffMode = 26;
constexpr std::uint8_t kMinFirstSize = 30;

enum class FileType : std::uint8_t { Binary = 0, Text = 1, MainHeader = 2, Directory = 3 };

enum class HostOs : std::uint8_t { MsDos = 0, Unix = 2, OS2 = 5, NeXT = 8, Win95 = 10, Win32 = 11 };

// An SFX renamed .ARJ holds its archive behind the extractor: the main header is
// searched for as the format describes (an id whose block checks), this far in.
constexpr std::uint64_t kSfxSearchLimit = std::uint64_t{512} * 1024;
constexpr std::size_t kSearchWindow = std::size_t{64} * 1024;

struct Block {
    std::array<std::uint8_t, kMaxBasicSize + kCrcSize> bytes{};
    std::uint16_t size = 0;  // of the basic header
    std::uint64_t next = 0;  // just past the extended headers

    Bytes Basic() const { return Bytes(bytes.data(), size); }
    std::uint8_t At(int off) const { return bytes[static_cast<std::size_t>(off)]; }
};

enum class BlockRead { Ok, End, Bad };

bool CrcMatches(Bytes data, const std::uint8_t* stored) {
    const auto crc = crc32(0L, data.data(), static_cast<uInt>(data.size()));
    return crc == Le32(stored);
}

// Reads and checks the block at pos: its id, size, CRC-32, the first header's size
// and each extended header's CRC-32. Any fault is damage.
BlockRead ReadBlock(ByteSource& source, std::uint64_t pos, Block& b) {
    std::array<std::uint8_t, kBlockPrefix> prefix{};
    if (!ReadFull(source, pos, prefix) || prefix[0] != kArjId0 || prefix[1] != kArjId1) return BlockRead::Bad;
    b.size = Le16(&prefix[2]);
    if (b.size == 0) return BlockRead::End;
    if (b.size > kMaxBasicSize) return BlockRead::Bad;
    const std::span<std::uint8_t> basicAndCrc(b.bytes.data(), b.size + kCrcSize);
    if (!ReadFull(source, pos + kBlockPrefix, basicAndCrc) || !CrcMatches(b.Basic(), &b.bytes[b.size]))
        return BlockRead::Bad;
    if (b.At(kOffFirstSize) < kMinFirstSize || b.At(kOffFirstSize) > b.size) return BlockRead::Bad;

    std::uint64_t at = pos + kBlockPrefix + b.size + kCrcSize;
    std::vector<std::uint8_t> ext;
    for (;;) {
        std::array<std::uint8_t, kExtSizeField> field{};
        if (!ReadFull(source, at, field)) return BlockRead::Bad;
        at += kExtSizeField;
        const std::uint16_t extSize = Le16(field.data());
        if (extSize == 0) break;
        ext.resize(extSize + kCrcSize);
        if (!ReadFull(source, at, ext) || !CrcMatches(Bytes(ext.data(), extSize), &ext[extSize])) return BlockRead::Bad;
        at += ext.size();
    }
    b.next = at;
    return BlockRead::Ok;
}

bool IsMainHeader(ByteSource& source, std::uint64_t pos, Block& b) {
    return ReadBlock(source, pos, b) == BlockRead::Ok &&
           b.At(kOffFileType) == static_cast<std::uint8_t>(FileType::MainHeader);
}

// Where the members start: after the main header at 0, or after one found further in.
std::optional<std::uint64_t> FindMembers(ByteSource& source, Block& b) {
    if (IsMainHeader(source, 0, b)) return b.next;
    const std::uint64_t limit = std::min(source.Size(), kSfxSearchLimit);
    std::vector<std::uint8_t> window(static_cast<std::size_t>(std::min<std::uint64_t>(limit, kSearchWindow)) + 1);
    // Windows overlap by one byte so that an id across their edge is seen.
    for (std::uint64_t base = 0; base + 1 < limit; base += kSearchWindow) {
        std::size_t got = 0;
        if (!source.ReadAt(base, window, got)) return std::nullopt;
        for (std::size_t i = 0; i + 1 < got; ++i)
            if (window[i] == kArjId0 && window[i + 1] == kArjId1 && base + i > 0 && base + i < limit &&
                IsMainHeader(source, base + i, b))
                return b.next;
    }
    return std::nullopt;
}

enum class HostFamily { Dos, Unix, Other };

HostFamily FamilyOf(const Block& b) {
    switch (static_cast<HostOs>(b.At(kOffHostOs))) {
        case HostOs::MsDos:
        case HostOs::OS2:
        case HostOs::Win95:
        case HostOs::Win32: return HostFamily::Dos;
        case HostOs::Unix:
        case HostOs::NeXT: return HostFamily::Unix;
    }
    return HostFamily::Other;
}

std::uint8_t MemberAttr(const Block& b, bool directory) {
    const std::uint16_t mode = Le16(&b.bytes[kOffMode]);
    switch (FamilyOf(b)) {
        case HostFamily::Dos: return static_cast<std::uint8_t>((mode & 0xFF) | (directory ? kDosDirectory : 0));
        case HostFamily::Unix: return DosAttrFromUnixMode(directory ? (mode & ~kUnixTypeMask) | kUnixDirectory : mode);
        case HostFamily::Other: break;
    }
    return directory ? kDosDirectory : kDosArchive;
}

std::uint16_t MemberDate(const Block& b) {
    const std::uint32_t stamp = Le32(&b.bytes[kOffTimeStamp]);
    if (FamilyOf(b) != HostFamily::Unix) return static_cast<std::uint16_t>(stamp >> 16);
    return MemberDateOf(stamp);
}

}  // namespace

ListResult ListArj(ByteSource& source, MemberSink& sink) {
    Block b;
    std::string name;
    const std::optional<std::uint64_t> first = FindMembers(source, b);
    if (!first) return ListResult::Unreadable;
    for (std::uint64_t pos = *first;;) {
        switch (ReadBlock(source, pos, b)) {
            case BlockRead::End: return ListResult::Complete;
            case BlockRead::Bad: return ListResult::Damaged;
            case BlockRead::Ok: break;
        }
        const auto type = static_cast<FileType>(b.At(kOffFileType));
        // Volume and chapter labels and stray comment headers are no members.
        if (type == FileType::Binary || type == FileType::Text || type == FileType::Directory) {
            const std::string_view stored = UpToNul(TextAt(b.Basic(), b.At(kOffFirstSize), b.size));
            Cp437NameInto(stored, name);
            const std::string longName = Utf8NameOf(stored);
            Member m;
            m.name = name;
            m.longName = longName;
            m.size = Le32(&b.bytes[kOffOriginalSize]);
            m.date = MemberDate(b);
            m.attr = MemberAttr(b, type == FileType::Directory);
            if (!sink.Add(m)) return ListResult::Stopped;
        }
        // 64-bit sum: each step moves past at least a block, so the walk ends.
        pos = b.next + Le32(&b.bytes[kOffPackedSize]);
    }
}

}  // namespace arch
