/*
 * Reads a GUID partition table from a disk image into a list of partitions. It tries the header in
 * sector 1 and then the one in the image's last sector, taking the first whose header and entry
 * table both pass their checksums. Header fields are used to find and size the entry table only
 * after the header has been verified.
 */
#include "platform/media/gpt_table.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/media/fat_image.h"

namespace plat::fat {
namespace {

// The offsets below are in bytes, first within the header, then within one entry. The smallest
// header, 92 bytes, ends right after the 4-byte checksum at 88.
constexpr std::uint64_t kSector = kMbrSectorBytes;
constexpr std::size_t kSignature = 0, kHeaderSize = 12, kHeaderCrc = 16, kMyLba = 24;
constexpr std::size_t kFirstUsable = 40, kLastUsable = 48, kEntriesLba = 72, kEntryCount = 80;
constexpr std::size_t kEntrySize = 84, kEntriesCrc = 88;
constexpr std::size_t kMinHeader = 92;
constexpr std::size_t kTypeGuid = 0, kGuidBytes = 16, kFirstLba = 32, kLastLba = 40;
constexpr std::size_t kMinEntry = 128;
// More than any table holds (128 entries of 128 bytes is the usual): damage.
constexpr std::uint64_t kMaxEntries = 1024, kMaxEntryBytes = 4096;

std::uint64_t Le64(const std::uint8_t* p) { return std::uint64_t{Le32(p)} | std::uint64_t{Le32(p + 4)} << 32; }

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

// The header at sector lba, when it is sound and describes its own place.
bool ReadHeader(ImageIo& io, std::uint64_t lba, std::array<std::uint8_t, kSector>& h) {
    // The subtraction needs an image of at least one sector, which ReadGptTable ensures.
    if (lba > io.Size() / kSector - 1 || Failed(io.ReadAt(lba * kSector, h.data(), h.size()))) return false;
    if (std::memcmp(h.data() + kSignature, "EFI PART", 8) != 0) return false;
    const std::uint32_t size = Le32(h.data() + kHeaderSize);
    // The upper limit keeps the checksum inside the one sector that was read.
    if (size < kMinHeader || size > kSector || Le64(h.data() + kMyLba) != lba) return false;
    std::array<std::uint8_t, kSector> copy = h;
    // The header's checksum is computed with its own field set to zero, so it is cleared in a copy
    // and the stored value stays readable in h.
    std::memset(copy.data() + kHeaderCrc, 0, 4);
    return Crc32(copy.data(), size) == Le32(h.data() + kHeaderCrc);
}

bool ReadEntries(ImageIo& io, const std::array<std::uint8_t, kSector>& h, std::vector<Partition>& out) {
    const std::uint64_t count = Le32(h.data() + kEntryCount), size = Le32(h.data() + kEntrySize);
    // These limits hold the table to 1024 * 4096 bytes, 4 MiB, before memory is allocated for it.
    if (count == 0 || count > kMaxEntries || size < kMinEntry || size > kMaxEntryBytes || size % 8 != 0) return false;
    const std::uint64_t at = Le64(h.data() + kEntriesLba);
    // Also keeps at * kSector from overflowing; ReadAt then rejects a table that runs past the
    // end.
    if (at > io.Size() / kSector) return false;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(count * size));
    if (Failed(io.ReadAt(at * kSector, table.data(), table.size()))) return false;
    if (Crc32(table.data(), table.size()) != Le32(h.data() + kEntriesCrc)) return false;

    const std::uint64_t firstUsable = Le64(h.data() + kFirstUsable), lastUsable = Le64(h.data() + kLastUsable);
    const std::uint64_t diskSectors = io.Size() / kSector;
    out.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table.data() + i * size;
        if (std::all_of(e + kTypeGuid, e + kTypeGuid + kGuidBytes, [](std::uint8_t b) { return b == 0; })) continue;
        const std::uint64_t first = Le64(e + kFirstLba), last = Le64(e + kLastLba);
        if (first == 0 || last < first || first < firstUsable || last > lastUsable) continue;  // not a partition
        Partition p;
        // Numbered by slot, so gaps remain: with slots 0 and 2 in use the numbers are 1 and 3.
        p.number = static_cast<int>(i + 1);
        p.firstSector = first;
        // The last sector is inclusive: 2048 to 4095 is 2048 sectors.
        p.sectorCount = last - first + 1;
        p.inImage = last < diskSectors;
        out.push_back(p);
    }
    // A sound table without partitions is still a success, with out empty.
    return true;
}

}  // namespace

bool ReadGptTable(ImageIo& io, std::vector<Partition>& out) {
    out.clear();
    if (io.Size() < 3 * kSector) return false;
    std::array<std::uint8_t, kSector> h{};
    const std::uint64_t last = io.Size() / kSector - 1;
    for (std::uint64_t lba : {std::uint64_t{1}, last}) {
        if (ReadHeader(io, lba, h) && ReadEntries(io, h, out)) return true;
    }
    out.clear();
    return false;
}

}  // namespace plat::fat
