// What an image file holds, found by its contents:
//   - a VHD footer at the end: a fixed disk is the raw image in front of it, a dynamic
//     one the disk its blocks make (platform/media/vhd_dynamic.h), looked at again; a
//     differencing disk is no medium (its parent is not read);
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
// Anything else is no medium: 157 ("Unknown media type").
//
// A new kind plugs in here: a test of the bytes and a decoder that gives an ImageIo
// of the volume (or of a disk, probed again), in the order above.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/media/fat_io.h"

namespace plat::fat {

enum class MediumKind { Fat, Iso };

struct Medium {
    MediumKind kind = MediumKind::Fat;
    std::shared_ptr<ImageIo> io;  // the volume's bytes: the whole image, a partition, a decoded file
};

// Opens a file an image names beside itself (the BIN files of a CUE sheet); nullptr
// when it cannot. An image with no place on the host (in memory) has none.
using SiblingOpener = std::function<std::shared_ptr<ImageIo>(std::string_view name)>;

// partition: the number sfdisk gives it (1 to 4 primary, 5 on logical; GPT entries 1
// on), or none for the whole image or the first FAT partition. 0; 157 when the image
// holds no usable medium or no FAT volume in the partition asked for; 152 when the BIN
// file a CUE sheet names cannot be opened; 100.
int ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out,
                const SiblingOpener& siblings = {});

}  // namespace plat::fat
