// What an image file holds, found by its contents: each kind of platform/media/image_kind.h
// probed in turn.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"
#include "platform/media/image_kind.h"

namespace plat::fat {

// partition: the number sfdisk gives it (1 to 4 primary, 5 on logical; GPT entries 1
// on), or none for the whole image or the first FAT partition. Ok; 157 when the image
// holds no usable medium or no FAT volume in the partition asked for; 152 when the BIN
// file a CUE sheet names cannot be opened; 100.
dos::Result ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out,
                        const SiblingOpener& siblings = {});

// The numbers of the partitions of the disk an image holds (inside a VHD, the disk it
// carries), as sfdisk lists them, extended ones included; none without a partition table.
std::vector<int> PartitionNumbers(std::shared_ptr<ImageIo> image);

// The drive over a medium ProbeMedium found.
dos::Result OpenMediumDrive(Medium medium, std::unique_ptr<Drive>& out);

}  // namespace plat::fat
