// The DOS attribute byte of a RAR 1.5-4 member made on MS-DOS, OS/2 or Windows.
// libarchive keeps only "directory or not" of it; this reads the byte from the
// member's own file header.
#pragma once

#include <cstdint>
#include <optional>

#include "archive/lister.h"

namespace arch {

// The attribute byte of the first file header at or after from (where libarchive
// began reading the entry: the previous member's end, or the archive's start), when
// every block up to it checks and the member's host keeps DOS attributes; else none.
std::optional<std::uint8_t> Rar4DosAttr(ByteSource& source, std::uint64_t from);

}  // namespace arch
