// Room for the temporary copies of entered archive members: where they go ($TMPDIR,
// else /tmp) and whether a copy of a given size fits there now, asked before a large
// member is decompressed so that a full or unwritable directory is found before the
// work, not half way through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// The directory the copies go to.
std::string TempDirectory();
// 0 when bytes more fit in TempDirectory() now; else the errno that says why not
// (ENOSPC when its free space is short, ENOENT, EROFS, EACCES).
int TempRoomFor(std::uint64_t bytes);
// Tests fix the free space TempRoomFor sees; nullopt gives the file system's again.
void SetFixedTempSpace(std::optional<std::uint64_t> bytes);

}  // namespace plat
