// What an image file holds, found by its contents:
//   - a fixed-size VHD footer at the end: the raw image in front of it, looked at again;
//   - "IMD " at the start: an ImageDisk file, decoded into the diskette it records;
//   - a sound FAT boot sector in sector 0 (or a DOS 1 diskette): the whole image is
//     the volume (a diskette or superfloppy);
//   - "CD001" at sector 16: an ISO 9660 disc;
//   - a sane MBR: a hard disk; the partition asked for, else the first one that holds
//     a FAT volume.
// Anything else is no medium: 157 ("Unknown media type").
#pragma once

#include <memory>
#include <optional>

#include "platform/fat_io.h"

namespace plat::fat {

enum class MediumKind { Fat, Iso };

struct Medium {
    MediumKind kind = MediumKind::Fat;
    std::shared_ptr<ImageIo> io;  // the volume's bytes: the whole image, a partition, a decoded file
};

// partition: the number sfdisk gives it (1 to 4 primary, 5 on logical), or none for
// the whole image or the first FAT partition. 0; 157 when the image holds no usable
// medium or no FAT volume in the partition asked for; 100.
int ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out);

}  // namespace plat::fat
