// The volume label of a FAT image: the root directory entry with attribute 08h,
// mirrored into the boot sector's label field when the boot sector has one (and on
// FAT32 into the backup boot sector too, so that the two stay alike).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/pstring.h"
#include "platform/media/fat_image.h"
#include "platform/media/fat_io.h"

namespace plat::fat {

// The label as stored (11 characters, blanks kept; CR, LF and ^Z as "_"); found =
// false when the root holds no label entry. A label entry read before a fault in
// the root is found; otherwise the fault is the result: Ok, 100, 158, 161.
dos::Result ReadLabel(ImageIo& io, const FatVolume& vol, Str11& label, bool& found);

// Renames the label entry, or creates one in the first free root slot; then writes
// the boot sector's label field. label11 is cut or blank-padded to 11 characters;
// date and time stamp a new entry. Ok; 150 when the image cannot be written; 5 when
// the root is full or the name cannot be stored; 158 when the volume is larger than
// the image (nothing is written); 100, 160.
dos::Result WriteLabel(ImageIo& io, const FatVolume& vol, std::string_view label11, std::uint16_t date,
                       std::uint16_t time);

}  // namespace plat::fat
