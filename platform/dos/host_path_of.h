// The host file behind a DOS name, for what must meet other programs on the host
// itself (the catalog's lock file, recovery files that replace no other).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The host path of the file a DOS path names on a host drive: the entry's host name
// when it is there, else the name as a Create would give it; symbolic links followed.
// Nothing for a name on a disk image or one that does not lead to a directory.
std::optional<std::string> HostPathOf(std::string_view dosName);

}  // namespace plat
