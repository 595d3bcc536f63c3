#include "archive/zip_lister.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "archive/le_bytes.h"
#include "archive/zip_end.h"
#include "archive/zip_headers.h"
#include "archive/zip_member_data.h"
#include "archive/zip_name.h"

namespace arch {

namespace {

// The extra field: blocks of an ID (2), a data size (2) and the data. The ZIP64 block
// (ID 0001h) holds 8-byte values for the header's fields that are all ones, in the
// order original size, packed size, local header offset (and a 4-byte disk number).
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::size_t kExtraBlockHead = 4;
constexpr std::uint32_t kSizeInZip64 = 0xFFFFFFFF;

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

// The header's sizes and local header offset, from its ZIP64 block where it has all
// ones in their place; without a ZIP64 block they are the ones the header states.
Zip64Fields HeaderFields(const std::uint8_t* h, Bytes extra) {
    Zip64Fields f{Le32(h + zip::kCenOffOriginalSize), Le32(h + zip::kCenOffPackedSize),
                  Le32(h + zip::kCenOffLocalHeader)};
    if (f.original == kSizeInZip64 || f.packed == kSizeInZip64 || f.localHeader == kSizeInZip64) ApplyZip64(extra, f);
    return f;
}

Bytes ExtraOf(Bytes dir, std::uint64_t off) {
    const std::uint8_t* h = &dir[static_cast<std::size_t>(off)];
    return BytesAt(dir, off + zip::kCentralHeaderSize + Le16(h + zip::kCenOffNameLength),
                   Le16(h + zip::kCenOffExtraLength));
}

// The bytes of the archive members unpacked so far take: their local headers and
// data. A member whose bytes overlap them (an overlapping-entries bomb names one
// member's data over and over) is not unpacked again.
class UnpackedRanges {
public:
    bool Overlaps(std::uint64_t begin, std::uint64_t end) const {
        return std::any_of(ranges_.begin(), ranges_.end(),
                           [&](const auto& r) { return begin < r.second && r.first < end; });
    }
    void Add(std::uint64_t begin, std::uint64_t end) { ranges_.emplace_back(begin, end); }

private:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges_;
};

// The data of the member whose header is at off, its place worked out only when the
// member is entered: nearly every member is listed and no more.
class CentralMemberData final : public MemberData {
public:
    CentralMemberData(ByteSource& source, Bytes dir, std::uint64_t off, std::uint64_t prefix, UnpackedRanges& unpacked)
        : source_(source), dir_(dir), off_(off), prefix_(prefix), unpacked_(unpacked) {}
    Unpacked Unpack(MemberOutput& out) override {
        const std::uint8_t* h = &dir_[static_cast<std::size_t>(off_)];
        const Zip64Fields f = HeaderFields(h, ExtraOf(dir_, off_));
        const std::uint64_t begin = f.localHeader + prefix_;
        const std::uint64_t end = begin + zip::kLocalHeaderSize + f.packed;
        if (unpacked_.Overlaps(begin, end)) return Unpacked::Overlapping;
        unpacked_.Add(begin, end);
        ZipMemberData data(source_,
                           {begin, f.packed, f.original, Le32(h + zip::kCenOffCrc), Le16(h + zip::kCenOffMethod)});
        return data.Unpack(out);
    }

private:
    ByteSource& source_;
    Bytes dir_;
    std::uint64_t off_;
    std::uint64_t prefix_;
    UnpackedRanges& unpacked_;
};

// The member of the header at off (its fixed part and name inside dir), and whether
// its data can be decoded; the member's name is the stored one or, converted to
// CP437, the one in converted.
Member CentralMember(Bytes dir, std::uint64_t off, std::string& converted, std::string& longName, bool& decoded) {
    const std::uint8_t* h = &dir[static_cast<std::size_t>(off)];
    const Bytes extra = ExtraOf(dir, off);
    Member m;
    const ZipStoredName stored{TextAt(dir, off + zip::kCentralHeaderSize, Le16(h + zip::kCenOffNameLength)),
                               Le16(h + zip::kCenOffMadeBy), Le16(h + zip::kCenOffFlags), extra};
    m.name = ZipNamesOf(stored, converted, longName, m.longName);
    m.date = Le16(h + zip::kCenOffDate);
    m.attr = h[zip::kCenOffAttr];
    const std::uint32_t original = Le32(h + zip::kCenOffOriginalSize);
    m.size = original == kSizeInZip64 ? HeaderFields(h, extra).original : original;
    decoded = (Le16(h + zip::kCenOffFlags) & zip::kFlagEncrypted) == 0 &&
              ZipMemberData::MethodDecoded(Le16(h + zip::kCenOffMethod));
    return m;
}

// A local header and its name and extra field, read whole.
constexpr std::size_t kLocalHeadRead = zip::kLocalHeaderSize + 0xFFFF + 0xFFFF;

// Where the central directory breaks, the members after those it gave are found by
// walking the local headers from the archive's start, each by its stated sizes. The
// walk stops at a header that does not parse, at one whose sizes come only after its
// data (bit 3), and at one whose data would run past the members' part of the file
// (up to the central directory). Each member starts where the one before ends, so no
// two overlap. What it finds is listed; the archive stays damaged.
ListResult WalkLocalHeaders(ByteSource& source, MemberSink& sink, const ZipCentralDirectory& cd, std::size_t skip) {
    const std::uint64_t size = std::min(source.Size(), cd.pos);
    const std::uint64_t start = cd.prefix;
    std::vector<std::uint8_t> head(kLocalHeadRead);
    std::string converted, longName;
    std::uint64_t off = start;
    for (std::size_t index = 0;; ++index) {
        std::size_t got = 0;
        if (off >= size || !source.ReadAt(off, head, got)) break;
        const Bytes h = Bytes(head).first(got);
        if (!HasBytesAt(h, 0, zip::kLocalSignature) || !Fits(h, 0, zip::kLocalHeaderSize)) break;
        const std::size_t nameLength = Le16(&h[zip::kLocOffNameLength]);
        const std::size_t extraLength = Le16(&h[zip::kLocOffExtraLength]);
        if (!Fits(h, zip::kLocalHeaderSize, nameLength + extraLength)) break;
        const std::uint16_t flags = static_cast<std::uint16_t>(Le16(&h[zip::kLocOffFlags]));
        const Bytes extra = BytesAt(h, zip::kLocalHeaderSize + nameLength, extraLength);
        Zip64Fields f{Le32(&h[zip::kLocOffOriginalSize]), Le32(&h[zip::kLocOffPackedSize]), 0};
        if (f.original == kSizeInZip64 || f.packed == kSizeInZip64) ApplyZip64(extra, f);
        if ((flags & zip::kFlagSizesAfterData) && f.packed == 0) break;
        const std::uint64_t data = off + zip::kLocalHeaderSize + nameLength + extraLength;
        if (f.packed > size - std::min(size, data)) break;
        const std::uint64_t next = data + f.packed;
        if (index >= skip) {
            Member m;
            const ZipStoredName stored{TextAt(h, zip::kLocalHeaderSize, nameLength), 0, flags, extra};
            m.name = ZipNamesOf(stored, converted, longName, m.longName);
            m.date = static_cast<std::uint16_t>(Le16(&h[zip::kLocOffDate]));
            m.attr = 0;  // a local header holds no attributes
            m.size = f.original;
            const std::uint16_t method = static_cast<std::uint16_t>(Le16(&h[zip::kLocOffMethod]));
            ZipMemberData memberData(source, {off, f.packed, f.original, Le32(&h[zip::kLocOffCrc]), method});
            if ((flags & zip::kFlagEncrypted) == 0 && ZipMemberData::MethodDecoded(method)) m.data = &memberData;
            if (!sink.Add(m)) return ListResult::Stopped;
        }
        off = next;
    }
    return ListResult::Damaged;
}

}  // namespace

ListResult ListZip(ByteSource& source, MemberSink& sink) {
    const std::optional<ZipCentralDirectory> cd = FindZipCentralDirectory(source);
    if (!cd) return ListResult::Unreadable;
    // The directory and the first 20 bytes of the end record, so that a sound directory
    // ends exactly on the end record's signature.
    const std::uint64_t held = cd->size + kZipEndCopied;
    if (!sink.Begin(held)) return ListResult::Stopped;
    // Not cleared first: the read fills it all, or it is not used.
    const auto size = static_cast<std::size_t>(held);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    const std::span<std::uint8_t> bytes(buffer.get(), size);
    std::size_t got = 0;
    if (!source.ReadAt(cd->pos, bytes.first(static_cast<std::size_t>(cd->size)), got) || got != cd->size)
        return ListResult::Unreadable;
    std::copy(cd->endRecord.begin(), cd->endRecord.end(), bytes.end() - kZipEndCopied);

    const Bytes dir(bytes);
    std::uint64_t off = 0;
    std::string converted, longName;
    UnpackedRanges unpacked;
    std::size_t listed = 0;
    while (HasBytesAt(dir, off, kZipCentralSignature)) {
        // A header, or its name, running past the buffer makes no member.
        if (!Fits(dir, off, zip::kCentralHeaderSize) ||
            !Fits(dir, off + zip::kCentralHeaderSize, Le16(&dir[off + zip::kCenOffNameLength])))
            return WalkLocalHeaders(source, sink, *cd, listed);
        bool decoded = false;
        Member member = CentralMember(dir, off, converted, longName, decoded);
        CentralMemberData data(source, dir, off, cd->prefix, unpacked);
        if (decoded) member.data = &data;
        if (!sink.Add(member)) return ListResult::Stopped;
        ++listed;
        off += zip::CentralHeaderLength(&dir[off]);
    }
    if (HasBytesAt(dir, off, kZipEndSignature)) return ListResult::Complete;
    return WalkLocalHeaders(source, sink, *cd, listed);
}

}  // namespace arch
