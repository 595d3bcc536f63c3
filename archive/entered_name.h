// The names of members and files that are entered as images or archives of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "archive/archive_kind.h"
#include "platform/media/fat_io.h"

namespace arch {

// What a name as catalogued makes a member (or a file on a volume) when entered: an
// archive of a kind Dexlo lists (archive/archive_kind.h), or a disk image of a kind
// entered (platform/media/image_kind.h); none for other names. Any case.
struct EnteredAs {
    bool image = false;
    const ArchiveKind* kind = nullptr;  // when not an image
};
std::optional<EnteredAs> EnteredAsOf(std::string_view name);
bool IsImageName(std::string_view name);
// An image whose data lies beside it (a CUE sheet): entered from a directory only.
bool IsSheetName(std::string_view name);
// Whether the first bytes (head) of a member named name, entered as an image of size
// bytes, may hold a medium (platform/media/image_kind.h): none, and the rest is not
// decompressed.
bool HeadMayHoldImage(plat::fat::ImageIo& head, std::uint64_t size, std::string_view name);

}  // namespace arch
