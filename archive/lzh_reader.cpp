// LZH directory reader for level-0 member headers: hops from header to header by the
// header size and the compressed size, never reading the members' data.
#include <algorithm>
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

// LZH level-0 member header; 34 bytes are read at each position (little-endian):
//
//   0      1      2               7          11         15     17     19     20     21     22
//  +------+------+---------------+----------+----------+------+------+------+------+------+--------
//  | size | sum  | method -lhN-  | packed   | original | time | date | attr | level| n    | name
//  |      |      | (5)           | size (4) | size (4) | (2)  | (2)  | (1)  | (1)  | (1)  | (n) ...
//  +------+------+---------------+----------+----------+------+------+------+------+------+--------
//
// "size" counts the header bytes after the first two; 0 ends the archive. The next
// header follows the packed data: position + size + 2 + packed size. Only the first
// 12 characters of the name lie within the 34 bytes read.
constexpr int kLzhOffHeaderSize = 0;
constexpr int kLzhOffMethodL = 3;  // "l" of "-lhN-"
constexpr int kLzhOffMethodH = 4;  // "h"
constexpr int kLzhOffPackedSize = 7;
constexpr int kLzhOffOriginalSize = 11;
constexpr int kLzhOffDate = 17;
constexpr int kLzhOffAttr = 19;
constexpr int kLzhOffNameLength = 21;
constexpr int kLzhOffName = 22;
constexpr std::uint32_t kLzhReadSize = 34;
constexpr std::uint8_t kLzhMaxName = 12;

struct LzhWalk {
    arch::ArchiveFile file;
    std::uint64_t fileSize = 0;
    std::array<std::uint8_t, kLzhReadSize> header{};
    std::uint32_t got = 0;
    bool stop = false;        // a name longer than 12, or no header at the position
    bool incomplete = false;  // a member header that the end of the file cuts short
    bool readError = false;   // a DOS error after the open

    std::uint8_t HeaderSize() const { return header[kLzhOffHeaderSize]; }
    std::uint8_t NameLength() const { return header[kLzhOffNameLength]; }
};

// Reads the header at pos and sets the stop flag. Fewer bytes at the end of the
// file are accepted (the end of the archive is a single zero byte), but a member
// header whose fixed part or name the end cuts short stops the walk: no member is
// made from bytes that were not read.
void ReadLzhHeader(LzhWalk& w, std::uint64_t pos) {
    w.header.fill(0);
    w.got = 0;
    w.incomplete = false;
    if (pos >= w.fileSize) {
        w.stop = true;
        return;
    }
    if (!w.file.ReadAt(pos, w.header.data(), kLzhReadSize, w.got)) {
        w.readError = true;
        w.stop = true;
        return;
    }
    if (w.HeaderSize() == 0) {
        w.stop = false;
        return;
    }
    std::uint32_t nameBytes = std::min(w.NameLength(), kLzhMaxName);
    w.incomplete = w.got < kLzhOffName + nameBytes;
    w.stop = w.NameLength() > kLzhMaxName || w.incomplete;
}

}  // namespace

void ReadLzhDirectory(CatalogNode* volume, const Str80& path, CatalogNode* entry) {
    LzhWalk w;
    if (!w.file.Open(entry->Name.view()) || !w.file.Size(w.fileSize)) {
        arch::ShowNotCataloged(entry->Name.view());
        return;
    }
    std::uint64_t pos = 0;
    ReadLzhHeader(w, pos);
    if (w.readError) {
        arch::ShowNotCataloged(entry->Name.view());
        return;
    }
    if (w.got == 0 || w.header[kLzhOffMethodL] != 'l' || w.header[kLzhOffMethodH] != 'h')
        return;  // not an LZH archive
    if (w.HeaderSize() == 0) return;  // an empty one
    if (plat::MemAvail() <= arch::kArchiveReserve) return;

    CatalogNode* archive = arch::AddArchiveNode(volume, path, entry->Name.view());
    arch::MemberList members(archive);
    // The first member is listed even with a long name (cut to 12), but never from a
    // header cut short.
    w.stop = w.incomplete;
    const arch::Bytes hdr(w.header);
    std::uint8_t lastNameLength = 0;
    while (!w.stop && w.HeaderSize() != 0) {
        if (plat::MemAvail() <= arch::kMemberReserve) {
            members.Link();
            AbortNoMemory();
            return;  // the members so far stay; no note
        }
        lastNameLength = w.NameLength();
        CatalogNode* member = arch::NewMember(arch::TextAt(hdr, kLzhOffName, lastNameLength),
                                              w.header[kLzhOffAttr],
                                              arch::Le32(&w.header[kLzhOffOriginalSize]),
                                              arch::Le16(&w.header[kLzhOffDate]));
        ShowMemFree();
        members.Add(member);
        // 64-bit sum: every step moves forward by at least two bytes, so the walk ends.
        pos += static_cast<std::uint64_t>(w.HeaderSize()) + 2 +
               arch::Le32(&w.header[kLzhOffPackedSize]);
        ReadLzhHeader(w, pos);
    }
    members.Link();
    // A DOS error during the walk also leaves the listing incomplete: noted the same.
    if (w.stop || lastNameLength > kLzhMaxName)
        SetComment(entry, "*** THIS LZH FILE MAY BE CORRUPTED ***");
}
