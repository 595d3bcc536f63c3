// Images entered from inside a volume: an image file met by the scan, or an archive
// member decompressed into a MemberBuffer. The image's medium (as the image probe
// finds it: FAT, ISO 9660, ImageDisk, a hard disk's first FAT partition) is made a
// read-only drive, which the directory scan reads through its root
// (plat::dos::Dir::OfMedium) as it reads any volume.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_api/dos_dir.h"
#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"
#include "platform/media/image_kind.h"

namespace plat {

// The medium image holds, as a drive. Ok; 157 for an image that holds no medium; the
// disk error that stopped its tables being read.
dos::Result OpenEnteredImage(std::shared_ptr<fat::ImageIo> image, std::unique_ptr<Drive>& out);

// The bytes of the file name of dir, read through its drive. Ok or the DOS code of the
// open; nothing is left pending.
dos::Result OpenImageFile(const dos::Dir& dir, std::string_view name, std::shared_ptr<fat::ImageIo>& out);

// The medium of the image file name of dir whose data lies in files it names beside it
// (a CUE sheet and its BIN), those opened from dir by relative names only (none with
// "..", a ":" or a leading "\\"). Ok; 152 when they cannot be opened; 157.
dos::Result OpenSheetImage(const dos::Dir& dir, std::string_view name, std::unique_ptr<Drive>& out);

// The medium of a sheet read from sheet, whose data lies in the files siblings opens
// (an archive's members). 0; 152 when they cannot be opened; 157.
dos::Result OpenSheetMedium(std::shared_ptr<fat::ImageIo> sheet, const fat::SiblingOpener& siblings,
                            std::unique_ptr<Drive>& out);

// A name a sheet gives for a file beside it, as a path from its directory with "\"
// between the parts; none when it would reach outside that directory ("..", a leading
// "\" or "/") or onto another drive (":").
std::optional<std::string> SheetFilePath(std::string_view name);

}  // namespace plat
