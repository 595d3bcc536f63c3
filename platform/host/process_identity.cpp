/*
 * Supplies the process id and host name that temporary file names carry, and the probe that tells
 * whether such a file's writer still runs.
 */
#include "platform/host/process_identity.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace plat {

long ProcessId() { return static_cast<long>(getpid()); }

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    std::string host(name);
    std::replace(host.begin(), host.end(), '/', '_');
    return host;
}

bool ProcessGone(long pid) {
    if (pid <= 0 || pid > INT_MAX) return true;
    // Signal 0 only probes; EPERM means the process lives under another user, so ESRCH alone
    // counts as gone.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace plat
