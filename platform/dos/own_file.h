// The files Dexlo names itself beside a catalog (its .BAK copy, its recovery files, its
// companion file): they live in the directory of the catalog's host file after its
// links are followed, and are written by a new file renamed over the name, so that a
// link planted at such a name is replaced, never followed. Only the catalog's own
// name, the one the user gave, is followed through links.
#pragma once

#include "platform/dos_api/dos_result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class FileHandle;

// The host path of ownName (a DOS name; only its last part counts) beside the catalog
// that catalogName names: the host spelling of an entry of that name there, else the
// name as a Create would give it. Nothing when the catalog is not on a host drive.
std::optional<std::string> OwnFileHostPath(std::string_view catalogName, std::string_view ownName);

// Creates ownName beside the catalog, put in place by the handle's Close (Ok or the DOS
// code): on a host drive by ReplaceOwnFile, on a disk image (which has no links) as
// any DOS file.
dos::Result CreateOwnFile(std::string_view catalogName, std::string_view ownName, std::unique_ptr<FileHandle>& out);

// A name Dexlo proposed itself at a DOS path (the listing file's default name): the
// host path with the directory's links followed, the name's never; nothing on a disk
// image. CreateOwnFileAt creates it as CreateOwnFile does.
std::optional<std::string> OwnHostPath(std::string_view dosName);
dos::Result CreateOwnFileAt(std::string_view dosName, std::unique_ptr<FileHandle>& out);

// When ownName beside the catalog was last written (DOS date << 16 | time), by the
// name's own time: a link's, never its target's. Nothing when no entry has the name.
struct OwnFileTime {
    std::uint32_t at = 0;
    bool link = false;  // a symbolic link stands at the name
};
std::optional<OwnFileTime> OwnFileWrittenAt(std::string_view catalogName, std::string_view ownName);

}  // namespace plat
