#include "archive/zip_lister.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "archive/le_bytes.h"
#include "archive/zip_end.h"
#include "archive/zip_member_data.h"
#include "archive/zip_name.h"

namespace arch {

namespace {

// Central directory file header, 46 bytes followed by name, extra field and comment:
//
//   0              4           14     16       24         28     30     32     34     38     39     46
//  +--------------+-- ... ----+------+-- ... --+----------+------+------+------+-- .. -+------+- .. -+------
//  | "PK" 01h 02h | versions, | date | CRC,    | original | n    | e    | c    | disk, | ext. |      | name (n)
//  |              | flags ... | (2)  | packed  | size (4) | (2)  | (2)  | (2)  | int.  | attr |      | extra (e)
//  |              | time      |      |         |          |      |      |      | attr  | low  |      | comment (c)
//  +--------------+-- ... ----+------+-- ... --+----------+------+------+------+-- .. -+------+- .. -+------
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

// The extra field: blocks of an ID (2), a data size (2) and the data. The ZIP64 block
// (ID 0001h) holds 8-byte values for the header's fields that are all ones, in the
// order original size, packed size, local header offset (and a 4-byte disk number).
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::size_t kExtraBlockHead = 4;
constexpr std::uint32_t kSizeInZip64 = 0xFFFFFFFF;

constexpr std::uint16_t kFlagEncrypted = 0x0001;

// The header's three fields that a ZIP64 block may hold, each taken from the block
// when the header has all ones in its place and the block holds it.
struct Zip64Fields {
    std::uint64_t original = 0, packed = 0, localHeader = 0;
};

void ApplyZip64(Bytes extra, Zip64Fields& f) {
    std::size_t off = 0;
    while (Fits(extra, off, kExtraBlockHead)) {
        const std::uint16_t id = Le16(&extra[off]);
        const std::size_t length = Le16(&extra[off + 2]);
        if (!Fits(extra, off + kExtraBlockHead, length)) break;
        if (id == kZip64ExtraId) {
            const Bytes block = BytesAt(extra, off + kExtraBlockHead, length);
            std::size_t at = 0;
            for (std::uint64_t* field : {&f.original, &f.packed, &f.localHeader}) {
                if (*field != kSizeInZip64) continue;
                if (!Fits(block, at, 8)) return;
                *field = Le64(&block[at]);
                at += 8;
            }
            return;
        }
        off += kExtraBlockHead + length;
    }
}

// The member of the header at off (its fixed part and name inside dir), and where its
// data lies; name holds the member's name in CP437, which the member points to.
Member CentralMember(Bytes dir, std::uint64_t off, std::string& name, ZipMemberPlace& place, bool& decoded) {
    const std::uint8_t* h = &dir[static_cast<std::size_t>(off)];
    const std::uint16_t nameLength = Le16(h + kCenOffNameLength);
    const Bytes extra = BytesAt(dir, off + kCentralHeaderSize + nameLength, Le16(h + kCenOffExtraLength));
    Member m;
    name = ZipMemberName(
        {TextAt(dir, off + kCentralHeaderSize, nameLength), Le16(h + kCenOffMadeBy), Le16(h + kCenOffFlags), extra});
    m.name = name;
    m.date = Le16(h + kCenOffDate);
    m.attr = h[kCenOffAttr];
    Zip64Fields f{Le32(h + kCenOffOriginalSize), Le32(h + kCenOffPackedSize), Le32(h + kCenOffLocalHeader)};
    // Without a ZIP64 block the sizes are the ones the header states.
    if (f.original == kSizeInZip64 || f.packed == kSizeInZip64 || f.localHeader == kSizeInZip64) ApplyZip64(extra, f);
    m.size = f.original;
    place = ZipMemberPlace{f.localHeader, f.packed, Le32(h + kCenOffCrc), Le16(h + kCenOffMethod)};
    decoded = (Le16(h + kCenOffFlags) & kFlagEncrypted) == 0 && ZipMemberData::MethodDecoded(place.method);
    return m;
}

}  // namespace

ListResult ListZip(ByteSource& source, MemberSink& sink) {
    const std::optional<ZipCentralDirectory> cd = FindZipCentralDirectory(source);
    if (!cd) return ListResult::Unreadable;
    // The directory and the first 20 bytes of the end record, so that a sound directory
    // ends exactly on the end record's signature.
    const std::uint64_t held = cd->size + kZipEndCopied;
    if (!sink.Begin(held)) return ListResult::Stopped;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(held));
    std::size_t got = 0;
    if (!source.ReadAt(cd->pos, std::span(buffer).first(static_cast<std::size_t>(cd->size)), got) || got != cd->size)
        return ListResult::Unreadable;
    std::copy(cd->endRecord.begin(), cd->endRecord.end(), buffer.end() - kZipEndCopied);

    const Bytes dir(buffer);
    std::uint64_t off = 0;
    std::string name;
    while (HasBytesAt(dir, off, kZipCentralSignature)) {
        // A header, or its name, running past the buffer makes no member.
        if (!Fits(dir, off, kCentralHeaderSize) ||
            !Fits(dir, off + kCentralHeaderSize, Le16(&dir[off + kCenOffNameLength])))
            return ListResult::Damaged;
        ZipMemberPlace place;
        bool decoded = false;
        Member member = CentralMember(dir, off, name, place, decoded);
        place.localHeader += cd->prefix;
        ZipMemberData data(source, place);
        if (decoded) member.data = &data;
        if (!sink.Add(member)) return ListResult::Stopped;
        const std::uint8_t* h = &dir[off];
        off += kCentralHeaderSize + std::uint64_t{Le16(h + kCenOffNameLength)} + Le16(h + kCenOffExtraLength) +
               Le16(h + kCenOffCommentLength);
    }
    return HasBytesAt(dir, off, kZipEndSignature) ? ListResult::Complete : ListResult::Damaged;
}

}  // namespace arch
