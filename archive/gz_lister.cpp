#include "archive/gz_lister.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "archive/dos_attr.h"
#include "archive/gz_member_data.h"
#include "archive/le_bytes.h"
#include "archive/libarchive_lister.h"
#include "archive/member_date.h"
#include "archive/member_name.h"
#include "archive/read_full.h"
#include "archive/zlib_inflater.h"
#include "platform/base/ascii_case.h"
#include "platform/base/dos_datetime.h"
#include "platform/base/unicode_text.h"

namespace arch {

namespace {

// gzip member header (little-endian), then the deflate data and an 8-byte trailer:
//
//   0     1     2     3     4           8     9     10
//  +-----+-----+-----+-----+-----------+-----+-----+-------------------------------------
//  | 1Fh | 8Bh | CM  | FLG | MTIME (4) | XFL | OS  | by FLG, in this order: FEXTRA: XLEN
//  |     |     | (8) |     | Unix time |     |     | (2) and XLEN bytes; FNAME, FCOMMENT:
//  |     |     |     |     |           |     |     | NUL-ended; FHCRC: CRC-16 (2), the low
//  |     |     |     |     |           |     |     | half of the header's CRC-32
//  +-----+-----+-----+-----+-----------+-----+-----+-------------------------------------
//
//  ... deflate data ... | CRC-32 (4) | ISIZE (4): the original size mod 2^32 |
constexpr std::uint8_t kId1 = 0x1F;
constexpr std::uint8_t kId2 = 0x8B;
constexpr std::uint8_t kMethodDeflate = 8;
constexpr int kOffMethod = 2;
constexpr int kOffFlags = 3;
constexpr int kOffMtime = 4;
constexpr std::size_t kFixedSize = 10;
constexpr std::size_t kTrailerSize = 8;
constexpr std::size_t kTrailerOffIsize = 4;
constexpr std::uint64_t kMostInflated = 1032;  // deflate's largest ratio

constexpr std::uint8_t kFlagHcrc = 0x02;
constexpr std::uint8_t kFlagExtra = 0x04;
constexpr std::uint8_t kFlagName = 0x08;
constexpr std::uint8_t kFlagComment = 0x10;
constexpr std::uint8_t kFlagsReserved = 0xE0;

// The header is read whole from the first part of the file: this much, and when it
// runs on (a long extra field, name or comment), up to the most that any sensible
// header takes.
constexpr std::size_t kFirstRead = 4096;
constexpr std::size_t kHeaderRead = std::size_t{256} * 1024;

// A TAR header block: "ustar" at 257 (POSIX and GNU), or, for the oldest TARs, the
// checksum at 148 (octal) equal to the sum of the block's bytes with its own 8 taken
// as blanks.
constexpr std::size_t kTarBlock = 512;
constexpr std::size_t kTarOffMagic = 257;
constexpr std::size_t kTarOffChecksum = 148;
constexpr std::size_t kTarChecksumField = 8;

struct GzHeader {
    std::string_view name;  // FNAME when stored
    std::uint32_t mtime = 0;
    std::uint64_t dataStart = 0;
};

enum class HeaderRead { Ok, NotGz, Damaged, RunsOn };

// The NUL-ended field at at, and at moved past its NUL; none when it does not end
// inside what was read.
std::optional<std::string_view> TextField(Bytes head, std::size_t& at) {
    for (std::size_t end = at; end < head.size(); ++end) {
        if (head[end] != 0) continue;
        const std::string_view text = TextAt(head, at, end - at);
        at = end + 1;
        return text;
    }
    return std::nullopt;
}

// The header in head; RunsOn when it goes on past what head holds.
HeaderRead ParseHeader(Bytes head, GzHeader& h) {
    h = GzHeader{};
    if (head.size() < 2 || head[0] != kId1 || head[1] != kId2) return HeaderRead::NotGz;
    if (head.size() < kFixedSize) return HeaderRead::RunsOn;
    const std::uint8_t flags = head[kOffFlags];
    if (head[kOffMethod] != kMethodDeflate || (flags & kFlagsReserved)) return HeaderRead::NotGz;
    h.mtime = Le32(&head[kOffMtime]);
    std::size_t at = kFixedSize;
    if (flags & kFlagExtra) {
        if (!Fits(head, at, 2) || !Fits(head, at + 2, Le16(&head[at]))) return HeaderRead::RunsOn;
        at += 2 + static_cast<std::size_t>(Le16(&head[at]));
    }
    if (flags & kFlagName) {
        const auto name = TextField(head, at);
        if (!name) return HeaderRead::RunsOn;
        h.name = *name;
    }
    if ((flags & kFlagComment) && !TextField(head, at)) return HeaderRead::RunsOn;
    if (flags & kFlagHcrc) {
        if (!Fits(head, at, 2)) return HeaderRead::RunsOn;
        const auto crc = crc32(0L, head.data(), static_cast<uInt>(at));
        if ((crc & 0xFFFF) != Le16(&head[at])) return HeaderRead::Damaged;
        at += 2;
    }
    h.dataStart = at;
    return HeaderRead::Ok;
}

bool IsTarBlock(Bytes block) {
    if (HasBytesAt(block, kTarOffMagic, "ustar")) return true;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < block.size(); ++i)
        sum += (i >= kTarOffChecksum && i < kTarOffChecksum + kTarChecksumField) ? std::uint32_t{' '} : block[i];
    // The stored sum: octal digits after any blanks, ended by a NUL or a blank.
    std::size_t i = kTarOffChecksum, end = kTarOffChecksum + kTarChecksumField;
    while (i < end && block[i] == ' ') ++i;
    std::uint32_t stored = 0;
    std::size_t digits = 0;
    for (; i < end && block[i] >= '0' && block[i] <= '7'; ++i, ++digits)
        stored = stored * 8 + static_cast<std::uint32_t>(block[i] - '0');
    return digits > 0 && (i == end || block[i] == 0 || block[i] == ' ') && stored == sum;
}

// Inflates the first 512 bytes of the data and tells whether they are a TAR header.
bool HoldsTar(ByteSource& source, std::uint64_t dataStart) {
    ZlibInflater inflater(kRawDeflate);  // the header is read apart
    if (!inflater.Ready()) return false;
    z_stream& zs = inflater.Stream();
    std::array<std::uint8_t, kTarBlock> block{};
    std::array<std::uint8_t, 4096> input{};
    zs.next_out = block.data();
    zs.avail_out = kTarBlock;
    std::uint64_t pos = dataStart;
    while (zs.avail_out > 0) {
        std::size_t got = 0;
        if (!source.ReadAt(pos, input, got) || got == 0) return false;
        pos += got;
        zs.next_in = input.data();
        zs.avail_in = static_cast<uInt>(got);
        const int r = inflate(&zs, Z_NO_FLUSH);
        if (r == Z_STREAM_END) break;
        if (r != Z_OK) return false;
    }
    return zs.avail_out == 0 && IsTarBlock(block);
}

// The archive's name without its ".GZ".
std::string_view WithoutGz(std::string_view name) {
    constexpr std::string_view kExt = ".GZ";
    if (name.size() < kExt.size()) return name;
    const bool isGz = plat::SameIgnoringAsciiCase(name.substr(name.size() - kExt.size()), kExt);
    return isGz ? name.substr(0, name.size() - kExt.size()) : name;
}

}  // namespace

ListResult ListGz(ByteSource& source, MemberSink& sink, std::string_view archiveName) {
    const std::uint64_t size = source.Size();
    std::vector<std::uint8_t> head;
    GzHeader h;
    HeaderRead read = HeaderRead::RunsOn;
    for (std::size_t want : {kFirstRead, kHeaderRead}) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(size, want));
        if (length == head.size() && !head.empty()) break;  // the whole file is in already
        head.resize(length);
        if (!ReadFull(source, 0, head)) return ListResult::Unreadable;
        read = ParseHeader(head, h);
        if (read != HeaderRead::RunsOn) break;
    }
    switch (read) {
        case HeaderRead::NotGz: return ListResult::Unreadable;
        case HeaderRead::Damaged:
        case HeaderRead::RunsOn: return ListResult::Damaged;  // cut off, or no sensible header
        case HeaderRead::Ok: break;
    }
    // Too short for its trailer: cut off, and ISIZE would be data.
    if (size - h.dataStart < kTrailerSize) return ListResult::Damaged;
    if (HoldsTar(source, h.dataStart)) return ListWithLibarchive(source, sink);

    std::array<std::uint8_t, kTrailerSize> trailer{};
    if (!ReadFull(source, size - kTrailerSize, trailer)) return ListResult::Damaged;
    const std::string name = h.name.empty() ? std::string(WithoutGz(archiveName)) : Cp437Name(h.name);
    // FNAME is ISO-8859-1 by the format's own definition.
    const std::string longName = h.name.empty() ? std::string{} : plat::Latin1ToUtf8(h.name);
    Member m;
    m.name = name;
    m.longName = longName;
    m.size = Le32(&trailer[kTrailerOffIsize]);
    // Deflate makes at most 1032 bytes of a byte: a larger size is no trailer but the
    // bytes where a cut file ends (its size is then not known).
    const bool cut = m.size / kMostInflated > size - h.dataStart;
    if (cut) m.size = 0;
    m.date = MemberDateOf(h.mtime);
    m.attr = kDosArchive;
    GzMemberData data(source);
    m.data = &data;
    if (!sink.Add(m)) return ListResult::Stopped;
    return cut ? ListResult::Damaged : ListResult::Complete;
}

}  // namespace arch
