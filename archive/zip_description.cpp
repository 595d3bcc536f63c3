// FILE_ID.DIZ out of a ZIP: found in the central directory, its local header read for
// where the data starts, and the data stored or inflated with zlib.
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "archive/description_member.h"
#include "archive/le_bytes.h"
#include "archive/zip_end.h"

namespace arch {

namespace {

// Central directory file header, 46 bytes followed by name, extra field and comment:
//
//   0              8       10       12     20         24         28  30  32  34   42              46
//  +--------------+-------+--------+-- .. -+----------+----------+---+---+---+-- ..+---------------+------
//  | "PK" 01h 02h | flags | method | time, | packed   | original | n | e | c | ... | local header  | name (n)
//  | versions     | (2)   | (2)    | date, | size (4) | size (4) |   |   |   |     | offset (4)    | extra (e)
//  |              |       |        | CRC   |          |          |   |   |   |     |               | comment (c)
//  +--------------+-------+--------+-- .. -+----------+----------+---+---+---+-- ..+---------------+------
constexpr std::size_t kCenOffFlags = 8;
constexpr std::size_t kCenOffMethod = 10;
constexpr std::size_t kCenOffPackedSize = 20;
constexpr std::size_t kCenOffNameLength = 28;
constexpr std::size_t kCenOffExtraLength = 30;
constexpr std::size_t kCenOffCommentLength = 32;
constexpr std::size_t kCenOffLocalHeader = 42;
constexpr std::size_t kCentralHeaderSize = 46;

// Local file header, 30 bytes followed by name and extra field, then the data:
//
//   0              4         26  28  30
//  +--------------+-- .. ---+---+---+----------+-----------+------
//  | "PK" 03h 04h | version, | n | e | name (n) | extra (e) | data
//  |              | ... CRC, |   |   |          |           |
//  |              | sizes    |   |   |          |           |
//  +--------------+-- .. ---+---+---+----------+-----------+------
constexpr std::string_view kLocalSignature("PK\x03\x04", 4);
constexpr std::size_t kLocOffNameLength = 26;
constexpr std::size_t kLocOffExtraLength = 28;
constexpr std::size_t kLocalHeaderSize = 30;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
// A central directory larger than this is not searched for a description.
constexpr std::uint64_t kMaxCentralDirectory = 4u << 20;

struct Located {
    int rank = 0;
    std::uint16_t method = 0;
    std::uint32_t packed = 0;
    std::uint64_t localHeader = 0;  // in the file
};

std::optional<Located> FindMember(Bytes dir, std::uint64_t prefix) {
    std::optional<Located> best;
    std::uint64_t off = 0;
    while (HasBytesAt(dir, off, kZipCentralSignature) && Fits(dir, off, kCentralHeaderSize)) {
        const std::uint8_t* h = &dir[static_cast<std::size_t>(off)];
        const std::uint16_t nameLength = Le16(h + kCenOffNameLength);
        if (!Fits(dir, off + kCentralHeaderSize, nameLength)) break;
        const std::optional<int> rank = DescriptionRank(TextAt(dir, off + kCentralHeaderSize, nameLength));
        if (rank && (!best || *rank < best->rank) && (Le16(h + kCenOffFlags) & kFlagEncrypted) == 0)
            best = Located{*rank, Le16(h + kCenOffMethod), Le32(h + kCenOffPackedSize),
                           prefix + Le32(h + kCenOffLocalHeader)};
        off += kCentralHeaderSize + std::uint64_t{nameLength} + Le16(h + kCenOffExtraLength) +
               Le16(h + kCenOffCommentLength);
    }
    return best;
}

bool ReadExactly(ByteSource& source, std::uint64_t pos, std::vector<std::uint8_t>& buf) {
    std::size_t got = 0;
    return source.ReadAt(pos, buf, got) && got == buf.size();
}

std::optional<std::string> Inflate(const std::vector<std::uint8_t>& packed) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;  // raw deflate, no header
    std::string out(kMaxDescriptionBytes, '\0');
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = inflate(&z, Z_FINISH);
    const std::size_t made = out.size() - z.avail_out;
    inflateEnd(&z);
    // Output cut at the bound is kept; a stream damaged before it ends is not.
    if (r != Z_STREAM_END && !(r == Z_BUF_ERROR && z.avail_out == 0)) return std::nullopt;
    out.resize(made);
    return out;
}

}  // namespace

std::optional<std::string> ReadZipDescription(ByteSource& source) {
    const std::optional<ZipCentralDirectory> cd = FindZipCentralDirectory(source);
    if (!cd || cd->size > kMaxCentralDirectory) return std::nullopt;
    std::vector<std::uint8_t> dir(static_cast<std::size_t>(cd->size));
    if (!ReadExactly(source, cd->pos, dir)) return std::nullopt;
    const std::optional<Located> m = FindMember(dir, cd->prefix);
    if (!m || m->packed > kMaxDescriptionPacked) return std::nullopt;
    if (m->method != kMethodStored && m->method != kMethodDeflated) return std::nullopt;

    std::vector<std::uint8_t> local(kLocalHeaderSize);
    if (!ReadExactly(source, m->localHeader, local) || !HasBytesAt(local, 0, kLocalSignature)) return std::nullopt;
    const std::uint64_t dataAt =
        m->localHeader + kLocalHeaderSize + Le16(&local[kLocOffNameLength]) + Le16(&local[kLocOffExtraLength]);
    std::vector<std::uint8_t> packed(m->packed);
    if (!ReadExactly(source, dataAt, packed)) return std::nullopt;
    if (m->method == kMethodDeflated) return Inflate(packed);
    return std::string(packed.begin(), packed.end());
}

}  // namespace arch
