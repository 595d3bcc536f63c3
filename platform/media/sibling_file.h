// The files an image names beside itself on the host: the BIN files of a CUE sheet.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/fat_io.h"

namespace plat {

// Opens name in the folder of imagePath: a relative path ("/" or "\" between its
// parts, none of them ".."), matched in any case when the folder holds no file of
// that exact name (sheets made on DOS and Windows name files in any case). nullptr
// when there is no such file or it cannot be opened.
std::shared_ptr<fat::ImageIo> OpenSiblingFile(const std::string& imagePath, std::string_view name);
// The host path OpenSiblingFile opens; none for a name it refuses.
std::optional<std::string> SiblingFilePath(const std::string& imagePath, std::string_view name);

}  // namespace plat
