// ARC directory reader: hops from member header to member header by the compressed
// sizes, never reading the members' data.
#include <array>
#include <cstdint>

#include "ui/mem_indicator.h"
#include "archive/archive_file.h"
#include "archive/archive_node.h"
#include "archive/archive_readers.h"
#include "archive/le_bytes.h"
#include "catalog/catalog_node.h"
#include "platform/heap.h"
#include "ui/messages.h"

namespace {

// ARC member header, taken as 29 bytes whatever its type (little-endian):
//
//   0      1      2                        15         19     21     23     25         29
//  +------+------+------------------------+----------+------+------+------+----------+
//  | 1Ah  | type | name, NUL-terminated   | packed   | date | time | CRC  | original |
//  |      |      | (13 bytes)             | size (4) | (2)  | (2)  | (2)  | size (4) |
//  +------+------+------------------------+----------+------+------+------+----------+
//
// The next header follows the packed data: position + 29 + packed size. Type 0 ends
// the archive, so its last two bytes are 1Ah 00h.
constexpr std::uint8_t kArcMarker = 0x1A;
constexpr int kArcOffType = 1;
constexpr int kArcOffName = 2;
constexpr int kArcNameField = 13;
constexpr int kArcOffPackedSize = 15;
constexpr int kArcOffDate = 19;
constexpr int kArcOffOriginalSize = 25;
constexpr std::uint32_t kArcHeaderSize = 29;

struct ArcWalk {
    arch::ArchiveFile file;
    std::uint64_t fileSize = 0;
    std::array<std::uint8_t, kArcHeaderSize> header{};
    std::uint32_t got = 0;     // bytes of the header read
    bool endOfFile = false;    // no complete header at the position
    bool readError = false;    // a DOS error after the open

    std::uint8_t Marker() const { return header[0]; }
    std::uint8_t Type() const { return header[kArcOffType]; }
};

// Reads the header at pos into the buffer, or sets the end-of-file flag. Fewer bytes
// at the end of the file are accepted for the 2-byte end header only: a member header
// that the end cuts short makes no member.
void ReadArcHeader(ArcWalk& w, std::uint64_t pos) {
    w.header.fill(0);
    w.got = 0;
    if (pos >= w.fileSize) {
        w.endOfFile = true;
        return;
    }
    if (!w.file.ReadAt(pos, w.header.data(), kArcHeaderSize, w.got)) {
        w.readError = true;
        w.endOfFile = true;
        return;
    }
    if (w.got < 2 || (w.Type() != 0 && w.got < kArcHeaderSize)) w.endOfFile = true;
}

}  // namespace

void ReadArcDirectory(CatalogNode* volume, const Str80& path, CatalogNode* entry) {
    ArcWalk w;
    if (!w.file.Open(entry->Name.view()) || !w.file.Size(w.fileSize)) {
        arch::ShowNotCataloged(entry->Name.view());
        return;
    }
    std::uint64_t pos = 0;
    ReadArcHeader(w, pos);
    if (w.readError) {
        arch::ShowNotCataloged(entry->Name.view());
        return;
    }
    if (w.got == 0 || w.Marker() != kArcMarker) return;  // not an ARC archive
    if (plat::MemAvail() <= arch::kArchiveReserve) return;

    CatalogNode* archive = arch::AddArchiveNode(volume, path, entry->Name.view());
    arch::MemberList members(archive);
    const arch::Bytes hdr(w.header);
    while (w.Type() != 0 && w.Marker() == kArcMarker && !w.endOfFile) {
        std::string_view name = arch::UpToNul(arch::TextAt(hdr, kArcOffName, kArcNameField));
        if (plat::MemAvail() <= arch::kMemberReserve) {
            members.Link();
            AbortNoMemory();
            return;  // the members so far stay; no note
        }
        CatalogNode* member = arch::NewMember(name, 0, arch::Le32(&w.header[kArcOffOriginalSize]),
                                              arch::Le16(&w.header[kArcOffDate]));
        ShowMemFree();
        members.Add(member);
        // 64-bit sum: every step moves forward by at least a header, so the walk ends.
        pos += kArcHeaderSize + static_cast<std::uint64_t>(arch::Le32(&w.header[kArcOffPackedSize]));
        ReadArcHeader(w, pos);
    }
    members.Link();
    // A DOS error during the walk also leaves the listing incomplete: noted the same.
    if (w.endOfFile || w.Marker() != kArcMarker) SetComment(entry, arch::kCorruptedArchive);
}
