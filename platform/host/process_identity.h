// Who this run is, as files that others see carry it: this process and this host.
#pragma once

#include <string>

namespace plat {

// This process's id.
long ProcessId();
// This host's name, as gethostname gives it ("localhost" when it gives none); a "/"
// in it, which no file name may hold, is given as "_".
std::string HostName();
// Whether no process of that id runs on this host now.
bool ProcessGone(long pid);

}  // namespace plat
