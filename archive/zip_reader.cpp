// ZIP directory reader: finds the end of central directory record in the tail of the
// file, loads the central directory whole and lists one member per central header.
// Local headers and member data are never read.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/mem_indicator.h"
#include "archive/archive_file.h"
#include "archive/archive_node.h"
#include "archive/archive_readers.h"
#include "archive/le_bytes.h"
#include "catalog/catalog_node.h"
#include "platform/heap.h"
#include "ui/messages.h"

namespace {

// End of central directory record; its first 20 bytes are copied (little-endian):
//
//   0              4        6        8        10       12          16          20       22
//  +--------------+--------+--------+--------+--------+-----------+-----------+--------+--------
//  | "PK" 05h 06h | this   | CD     | CD     | total  | CD size   | CD offset | comment| comment
//  |              | disk   | disk   | here   | entries| (4)       | (4)       | len (2)| ...
//  +--------------+--------+--------+--------+--------+-----------+-----------+--------+--------
constexpr std::string_view kEndSignature("PK\x05\x06", 4);
constexpr int kEndOffThisDisk = 4;
constexpr int kEndOffDirSize = 12;
constexpr int kEndOffDirOffset = 16;
constexpr int kEndOffCommentLength = 20;
constexpr std::uint32_t kEndCopied = 20;
constexpr std::uint32_t kEndRecordSize = 22;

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
constexpr std::string_view kCentralSignature("PK\x01\x02", 4);
constexpr int kCenOffDate = 14;
constexpr int kCenOffOriginalSize = 24;
constexpr int kCenOffNameLength = 28;
constexpr int kCenOffExtraLength = 30;
constexpr int kCenOffCommentLength = 32;
constexpr int kCenOffAttr = 38;
constexpr std::uint64_t kCentralHeaderSize = 46;

constexpr std::uint32_t kTailSize = 512;
constexpr std::uint32_t kMinFileSize = 46;  // a shorter file is turned away
// The central directory and the 20 end-record bytes share one heap block. Its size is
// bounded by the free heap, not by a 64 KiB segment, so a ZIP of 20,000 members lists.
// Free heap needed once the central directory is loaded.
constexpr std::int64_t kZipReserve = 5100;

struct ZipDirectory {
    arch::ArchiveFile file;
    std::vector<std::uint8_t> buffer;  // central directory + 20 bytes of the end record
    plat::HeapCharge charge;
};

// Where the end record starts in the tail, or nothing. Searched from the end, so that
// a stored ZIP member in the tail (with an end record of its own) is passed over; a
// record whose comment length reaches exactly the end of the file is preferred.
std::optional<std::size_t> FindEndRecord(arch::Bytes tail) {
    std::optional<std::size_t> last;
    for (std::size_t i = tail.size(); i-- > 0;) {
        if (!arch::HasBytesAt(tail, i, kEndSignature) || !arch::Fits(tail, i, kEndCopied)) continue;
        if (!last) last = i;
        if (arch::Fits(tail, i, kEndRecordSize) &&
            tail.size() - i - kEndRecordSize == arch::Le16(&tail[i + kEndOffCommentLength]))
            return i;
    }
    return last;
}

// Opens the archive and loads its central directory; false when it cannot be read
// (the open failure has then been shown).
bool LoadZipCentralDirectory(ZipDirectory& z, std::string_view name) {
    if (plat::MemAvail() < static_cast<std::int64_t>(kTailSize)) return false;
    std::vector<std::uint8_t> tail;
    std::array<std::uint8_t, kEndCopied> end{};
    {
        plat::HeapCharge tailCharge(kTailSize);
        if (!z.file.Open(name)) {
            arch::ShowNotCataloged(name);
            return false;
        }
        std::uint64_t size = 0;
        if (!z.file.Size(size) || size < kMinFileSize) return false;
        // The last 512 bytes, or the whole of a shorter file: an archive under 558
        // bytes with a comment is read like a longer one.
        std::uint32_t tailLength = size < kTailSize ? static_cast<std::uint32_t>(size) : kTailSize;
        std::uint64_t tailPos = size - tailLength;
        tail.resize(tailLength);
        std::uint32_t got = 0;
        if (!z.file.ReadAt(tailPos, tail.data(), tailLength, got)) return false;
        tail.resize(got);
        std::optional<std::size_t> at = FindEndRecord(tail);
        if (!at) return false;
        std::copy_n(tail.begin() + static_cast<std::ptrdiff_t>(*at), kEndCopied, end.begin());
    }  // the tail buffer is released here

    if (arch::Le16(&end[kEndOffThisDisk]) != 0) return false;  // a multi-disk archive
    std::uint64_t length = static_cast<std::uint64_t>(arch::Le32(&end[kEndOffDirSize])) + kEndCopied;
    if (static_cast<std::int64_t>(length) > plat::MemAvail()) return false;
    z.charge = plat::HeapCharge(static_cast<std::int64_t>(length));
    z.buffer.resize(length);
    std::uint32_t got = 0;
    if (!z.file.ReadAt(arch::Le32(&end[kEndOffDirOffset]), z.buffer.data(),
                       static_cast<std::uint32_t>(length), got))
        return false;
    return got == length;  // a short read: the directory lies (partly) outside the file
}

// The name of the entry at off, cut to 255 characters and to what the buffer holds.
Str255 ZipEntryName(arch::Bytes dir, std::uint64_t off) {
    return Str255(arch::TextAt(dir, off + kCentralHeaderSize, arch::Le16(&dir[off + kCenOffNameLength])));
}

void ShowUnableToRead(std::string_view name) {
    Str80 msg = "Unable to read contents of ";
    msg += name;
    msg += ", however ";
    msg += name;
    msg += " is cataloged.";
    ShowAbortNotice(msg.view());
}

}  // namespace

void ReadZipDirectory(CatalogNode* volume, const Str80& path, CatalogNode* entry) {
    ZipDirectory z;
    if (!LoadZipCentralDirectory(z, entry->Name.view()) || plat::MemAvail() <= kZipReserve) {
        z.buffer = {};
        z.charge = plat::HeapCharge();
        z.file.Close();
        ShowUnableToRead(entry->Name.view());
        return;
    }

    CatalogNode* archive = arch::AddArchiveNode(volume, path, entry->Name.view());
    const arch::Bytes dir(z.buffer);
    arch::MemberList members(archive);
    std::uint64_t off = 0;
    bool damaged = false;
    while (arch::HasBytesAt(dir, off, kCentralSignature)) {
        if (plat::MemAvail() <= arch::kMemberReserve) {
            members.Link();
            AbortNoMemory();
            return;  // the members so far stay; no corruption test
        }
        // A header, or its name, running past the buffer makes no member.
        if (!arch::Fits(dir, off, kCentralHeaderSize) ||
            !arch::Fits(dir, off + kCentralHeaderSize, arch::Le16(&dir[off + kCenOffNameLength]))) {
            damaged = true;
            break;
        }
        ShowMemFree();
        const std::uint8_t* h = &dir[off];
        CatalogNode* member = arch::NewMember(ZipEntryName(dir, off).view(), h[kCenOffAttr],
                                              arch::Le32(h + kCenOffOriginalSize), arch::Le16(h + kCenOffDate));
        members.Add(member);
        off += kCentralHeaderSize + arch::Le16(h + kCenOffNameLength) + arch::Le16(h + kCenOffExtraLength) +
               arch::Le16(h + kCenOffCommentLength);
    }
    members.Link();
    // In this reader the note replaces the archive node's path text.
    if (damaged || !arch::HasBytesAt(dir, off, kEndSignature)) SetComment(archive, arch::kCorruptedArchive);
}
