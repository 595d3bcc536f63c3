// The temporary files of writers that were killed: named ".dexlo-HOST-PID-XXXXXX", so
// that the next writer in their directory can tell them from those still being
// written.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// How a temporary file's name begins for this process (".dexlo-HOST-PID-").
std::string TempNamePrefix();

// Removes from dir the temporary files of this host whose process is gone and that
// were last written more than an hour before now (seconds since the epoch).
void RemoveStaleTemps(const std::string& dir, std::int64_t now);

// The PID a temporary file's name gives for host, or 0 when the name is not one of
// that host's temporary files.
long TempOwner(std::string_view name, std::string_view host);

}  // namespace plat
