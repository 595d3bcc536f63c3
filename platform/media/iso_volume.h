// An ISO 9660 CD-ROM image, read as DOS read a disc through its CD-ROM extension:
// the primary volume descriptor's directory tree and 8.3 names. The long names of
// today's discs come beside them: Rock Ridge names (platform/media/iso_rock_ridge.h)
// from the same records, and the Joliet tree of the supplementary volume descriptor
// (platform/media/iso_joliet.h), whose records point at the same data.
//
// Volume descriptors, 2048 bytes each from byte 32768 (sector 16) on:
//   0 type (1): 1 primary, 2 supplementary, 255 the last   1 "CD001" (5)   6 version 1 (1)
// The primary volume descriptor goes on with:
//   40 volume identifier (32, blank padded)   80 volume space size in blocks (4 LE, 4 BE)
//   128 logical block size (2 LE, 2 BE)   156 root directory record (34)
// A supplementary one is laid out alike; it is Joliet's when its escape sequences at 88
// begin "%/@", "%/C" or "%/E" (UCS-2 levels 1 to 3): its names are UCS-2, big-endian.
// A directory record (numbers both-endian; the little-endian half is read):
//   0 record length (1)   1 extended attribute record length in blocks (1)
//   2 first block (4 LE, 4 BE)   10 data length (4 LE, 4 BE)
//   18 recording date (7): years since 1900, month, day, hour, minute, second,
//      offset from GMT in 15 minutes   25 flags (1): 01h hidden, 02h directory,
//      04h associated file, 80h the file goes on in the next record
//   26 file unit size (1)   27 interleave gap (1)   28 volume sequence number (4)
//   32 name length n (1)   33 name (n): 00h is ".", 01h is "..", files "NAME.EXT;1"
// Records do not cross a 2048-byte sector; a record length of 0 sends the reading on
// to the next sector.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/pstring.h"
#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"

namespace plat::iso {

constexpr std::uint64_t kSectorBytes = 2048;

struct Extent {
    std::uint64_t offset = 0;  // in the image
    std::uint64_t bytes = 0;
};

// One entry as DOS shows it, and where its data lies.
struct IsoEntry {
    DirEntry entry;
    std::vector<Extent> extents;  // a directory has one
    bool interleaved = false;     // listed, but its data is not read
    std::string recorded;         // the name on the disc, without its version
    // entry.longName: the Rock Ridge name (bytes as recorded), or in a Joliet listing the
    // Joliet name (UTF-8, without its version); empty without one.
};

// True when the image holds a primary volume descriptor.
bool IsIsoImage(fat::ImageIo& io);

class IsoVolume {
public:
    // Ok; 157 when there is no sound primary volume descriptor; 100, 161.
    dos::Result Load(fat::ImageIo& io);

    // The first 11 characters of the volume identifier; found = false when it is blank.
    void Label(Str11& label, bool& found) const;
    std::uint32_t BlockBytes() const { return blockBytes_; }
    std::uint64_t Blocks() const { return blocks_; }
    const IsoEntry& Root() const { return root_; }
    // The root of the Joliet tree; nullptr when the disc has none.
    const IsoEntry* JolietRoot() const { return joliet_ ? &jolietRoot_ : nullptr; }
    // The records carry Rock Ridge entries (an SP entry in the root's "." record).
    bool RockRidge() const { return suspSkip_.has_value(); }

    // The entries of a directory: below the root "." and ".." first, then the rest
    // in the order of the disc; associated files are left out. A damaged record ends
    // its sector, and the reading goes on in the next one; out keeps every record
    // read. Ok; 100 (a damaged record); 161 (the image ends inside the directory).
    dos::Result ListDir(fat::ImageIo& io, const IsoEntry& dir, bool isRoot, std::vector<IsoEntry>& out) const;
    // The same for a directory of the Joliet tree: entry.longName holds each name, the
    // DOS names are left empty, and "." and ".." are left out.
    dos::Result ListJolietDir(fat::ImageIo& io, const IsoEntry& dir, std::vector<IsoEntry>& out) const;

private:
    enum class Tree { Primary, Joliet };
    dos::Result List(fat::ImageIo& io, const IsoEntry& dir, bool isRoot, Tree tree, std::vector<IsoEntry>& out) const;
    // Looks for Rock Ridge in the root's "." record.
    void FindSusp(fat::ImageIo& io);

    std::uint32_t blockBytes_ = 0;
    std::uint64_t blocks_ = 0;
    char volumeId_[32] = {};
    IsoEntry root_;
    bool joliet_ = false;
    IsoEntry jolietRoot_;
    std::optional<std::uint8_t> suspSkip_;  // set when records carry Rock Ridge entries
};

// The DOS name of a directory record's name: no ";1" version, no trailing dot, the
// name cut to 8 characters and the extension to 3; control bytes become "_". Names of
// one directory that give the same DOS name get aliases in the order of the disc, the
// first keeping it, as host names do (DATA.SET1.TXT, DATA.SET2: DATA.SET, DATA~1.SET).
Str12 DosName(std::string_view isoName);

}  // namespace plat::iso
