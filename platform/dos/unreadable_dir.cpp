// Telling a directory the user may not read from one that is never entered on
// purpose: a link to a directory and a pseudo file system are skipped without a word,
// a real directory without read or search permission is worth one.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_table.h"
#include "platform/dos_api/dos.h"
#include "platform/host/host_mounts.h"

namespace plat::dos {

bool UnreadableIn(Drive& d, const DirPath& parent, std::string_view name) {
    DirEntry e;
    if (Failed(d.Lookup(parent, name, e)) || (e.attr & attr::Directory) == 0) return false;
    DirPath dir = parent;
    dir.push_back(e.name);
    std::string host;
    if (!d.HostDir(dir, host)) return false;  // a disk image: its own errors say it
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (OnPseudoFileSystem(host)) return false;
    return access(host.c_str(), R_OK | X_OK) != 0;
}

bool UnreadableDirectory(std::string_view name) {
    ResolvedName r;
    if (Failed(ResolveName(name, r)) || r.name.empty()) return false;
    return UnreadableIn(*r.d, r.dir, r.name);
}

}  // namespace plat::dos
