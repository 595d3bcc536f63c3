// The kinds of disk image Dexlo reads: one row each, the only place a kind is described.
// A kind is found by its contents, each row's probe in turn, in the table's order:
//   - a VHD footer at the end: a fixed disk is the raw image in front of it, a dynamic
//     one the disk its blocks make (platform/media/vhd_dynamic.h); the kinds after it
//     look at that disk. A differencing disk is no medium (its parent is not read);
//   - "IMD " at the start: an ImageDisk file, decoded into the diskette it records;
//   - a sound FAT boot sector in sector 0 (or a DOS 1 diskette): the whole image is
//     the volume (a diskette or superfloppy);
//   - "CD001" at sector 16: an ISO 9660 disc;
//   - a CUE sheet (platform/media/cue_sheet.h): its first data track, in the BIN file it
//     names beside it, read as an ISO 9660 disc;
//   - the sync pattern of a raw CD sector at the start: a BIN file alone, its sectors
//     read as an ISO 9660 disc;
//   - a sane MBR or GUID partition table: a hard disk; the partition asked for, else
//     the first one that holds a FAT volume.
// Anything else is no medium: 157 ("Unknown media type"). The extensions of a row say
// which names on a volume or in an archive are entered as images; the rows' names make
// the list of kinds the command line's help shows.
//
// A new kind is a decoder in files of its own (a test of the bytes giving an ImageIo of
// the volume, or of a disk to be probed on) and one row in image_kind.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"

namespace plat::fat {

struct ImageKind;

// What an image holds, as its kind's probe found it.
struct Medium {
    const ImageKind* kind = nullptr;
    std::shared_ptr<ImageIo> io;  // the volume's bytes: the whole image, a partition, a decoded file
};

// Larger files are no CUE sheet: 99 tracks take a few KiB.
inline constexpr std::uint64_t kMaxSheetBytes = std::uint64_t{64} << 10;

// Opens a file an image names beside itself (the BIN files of a CUE sheet); nullptr
// when it cannot. An image with no place on the host (in memory) has none.
using SiblingOpener = std::function<std::shared_ptr<ImageIo>(std::string_view name)>;

struct ProbeInput {
    // The number sfdisk gives the partition asked for, or none for the whole image or
    // the first FAT partition.
    std::optional<int> partition;
    const SiblingOpener& siblings;
};

// A kind's test of the bytes: none when they are not of its kind; otherwise Ok with
// out.io set, or the error. A kind that wraps a disk replaces image with the disk and
// gives none, so that the kinds after it look at the disk.
using Probe = std::optional<dos::Result> (*)(std::shared_ptr<ImageIo>& image, const ProbeInput& in, Medium& out);
// The drive over a volume's bytes.
using DriveOpener = dos::Result (*)(std::shared_ptr<ImageIo> volume, std::unique_ptr<Drive>& out);

struct ImageKind {
    std::string_view name;        // as the help text names it: "ISO 9660"
    std::string_view extensions;  // upper case, each with its dot, a blank between: ".IMG .IMA"
    Probe probe = nullptr;
    DriveOpener drive = nullptr;  // none for a kind that wraps a disk
    // A name of its extensions inside a volume or an archive is entered as an image.
    bool entered = true;
    // Its data lies in files it names beside it (a CUE sheet's BIN): entered only where
    // those can be opened.
    bool namesSiblings = false;
    // Its probe finds the kind in an image's first kMemberHeadBytes (a boot sector, a
    // partition table, "CD001" at sector 16). False for a kind whose mark may lie
    // past them (a fixed VHD's footer at its end): a member of its extensions is
    // entered by its name, decompressed whole before it is probed.
    bool markInHead = true;
};

// Every kind, in the order they are probed.
std::span<const ImageKind> ImageKinds();

// Whether a name with this extension (".IMG", upper case) is entered as an image.
bool IsEnteredImageExtension(std::string_view ext);
// Whether a name with this extension is an image whose data lies in files it names
// beside it (".CUE"), entered from a directory where those can be opened.
bool IsSheetExtension(std::string_view ext);

// Whether an image of size bytes named with extension ext (".IMG", upper case), of
// which only the first kMemberHeadBytes are at hand in head, may hold a medium: the
// kinds whose marks lie in those bytes are probed on them (reads past them fail), and
// a kind whose mark may lie past them is taken at its name's word.
bool HeadMayHoldMedium(ImageIo& head, std::uint64_t size, std::string_view ext);

// The kinds' names, in table order, joined by ", ".
std::string ImageKindsText();

}  // namespace plat::fat
