/*
 * Reads the partitions of a disk image from its MBR, or from its GPT when an MBR entry announces
 * one and it can be read. Otherwise ReadPartitionTable takes the four MBR entries and calls
 * ReadLogical for each extended one that lies in the image, which follows the chain of sectors
 * inside it. Damage in a chain ends that chain and keeps the partitions found so far, while a
 * malformed MBR entry rejects the whole table.
 */
#include "platform/media/partition_table.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "platform/media/fat_image.h"
#include "platform/media/gpt_table.h"

namespace plat::fat {
namespace {

constexpr std::size_t kEntriesOffset = 446, kEntryBytes = 16, kSignatureOffset = 510;
constexpr std::size_t kStatus = 0, kType = 4, kFirstSector = 8, kSectorCount = 12;
constexpr int kFirstLogicalNumber = 5;
constexpr std::uint8_t kGptProtective = 0xEE;  // the disk holds a GUID partition table
constexpr int kMaxLogical = 128;               // a longer chain is damage

using Sector = std::array<std::uint8_t, kMbrSectorBytes>;

struct RawEntry {
    std::uint8_t status = 0, type = 0;
    std::uint64_t first = 0, count = 0;
};

RawEntry EntryAt(const Sector& s, int i) {
    const std::uint8_t* p = s.data() + kEntriesOffset + static_cast<std::size_t>(i) * kEntryBytes;
    return {p[kStatus], p[kType], Le32(p + kFirstSector), Le32(p + kSectorCount)};
}

bool HasSignature(const Sector& s) { return s[kSignatureOffset] == 0x55 && s[kSignatureOffset + 1] == 0xAA; }

bool ReadSector(ImageIo& io, std::uint64_t sector, Sector& s) {
    std::uint64_t at = sector * kMbrSectorBytes;
    if (at > io.Size() || s.size() > io.Size() - at) return false;
    return !Failed(io.ReadAt(at, s.data(), s.size()));
}

// Compares differences rather than sums, so that large values cannot wrap: in an area of 50
// sectors from 100, 30 sectors from 120 fit and 31 do not.
bool Inside(std::uint64_t first, std::uint64_t count, std::uint64_t areaFirst, std::uint64_t areaCount) {
    return count > 0 && first >= areaFirst && first - areaFirst < areaCount && count <= areaCount - (first - areaFirst);
}

// The logical partitions of one extended partition, numbered from number on.
void ReadLogical(ImageIo& io, const Partition& ext, int& number, std::vector<Partition>& out) {
    // A link back to a sector already read would otherwise go round until kMaxLogical.
    std::unordered_set<std::uint64_t> seen;
    std::uint64_t ebr = ext.firstSector;
    for (int steps = 0; steps < kMaxLogical; ++steps) {
        Sector s{};
        if (!seen.insert(ebr).second || !ReadSector(io, ebr, s) || !HasSignature(s)) return;
        RawEntry data = EntryAt(s, 0);
        if (data.type != 0 && data.count != 0) {
            // Counted from this chain sector, while the link below counts from the start of the
            // extended partition: with that at 1000 and ebr at 1500, data.first 63 gives 1563 and
            // link.first 800 gives 1800.
            std::uint64_t first = ebr + data.first;
            if (data.first == 0 || !Inside(first, data.count, ext.firstSector, ext.sectorCount)) return;
            out.push_back({number++, data.type, first, data.count});
        }
        RawEntry link = EntryAt(s, 1);
        if (link.type == 0 || !IsExtendedType(link.type)) return;
        std::uint64_t next = ext.firstSector + link.first;
        if (link.first == 0 || !Inside(next, 1, ext.firstSector, ext.sectorCount)) return;
        ebr = next;
    }
}

}  // namespace

bool IsExtendedType(std::uint8_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

bool ReadPartitionTable(ImageIo& io, std::vector<Partition>& out) {
    out.clear();
    Sector mbr{};
    if (!ReadSector(io, 0, mbr) || !HasSignature(mbr)) return false;
    bool gpt = false;
    for (int i = 0; i < 4; ++i) gpt = gpt || EntryAt(mbr, i).type == kGptProtective;
    // A GPT too damaged to read leaves the MBR's own entries (a hybrid MBR's).
    if (gpt && ReadGptTable(io, out)) return true;
    std::uint64_t diskSectors = io.Size() / kMbrSectorBytes;
    std::vector<Partition> primary;
    for (int i = 0; i < 4; ++i) {
        RawEntry e = EntryAt(mbr, i);
        // A FAT boot sector ends in 55 AA too; a status byte that is neither 00h nor 80h shows
        // that the sector is no MBR.
        if (e.status != 0x00 && e.status != 0x80) return false;
        if (e.type == 0) continue;
        if (e.first == 0 || e.count == 0) return false;
        // An image cut short still gives the partitions that lie in it.
        primary.push_back({i + 1, e.type, e.first, e.count, Inside(e.first, e.count, 1, diskSectors - 1)});
    }
    if (std::none_of(primary.begin(), primary.end(), [](const Partition& p) { return p.inImage; })) return false;
    out = primary;
    int number = kFirstLogicalNumber;
    // Goes over primary, not out, as ReadLogical appends to out. number runs on from one extended
    // partition to the next, starting at 5 even with fewer primaries.
    for (const Partition& p : primary) {
        if (IsExtendedType(p.type) && p.inImage) ReadLogical(io, p, number, out);
    }
    return true;
}

}  // namespace plat::fat
