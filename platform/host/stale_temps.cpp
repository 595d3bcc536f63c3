#include "platform/host/stale_temps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "platform/host/host_file.h"
#include "platform/host/process_identity.h"

namespace plat {
namespace {

// A writer may sit on a file this long (a slow disk, a huge catalog) while it lives;
// once it is gone, a file this old is surely not being renamed any more.
constexpr std::int64_t kStaleSeconds = 3600;
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemp

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

std::string TempNamePrefix() { return std::string(kTempPrefix) + HostName() + "-" + std::to_string(ProcessId()) + "-"; }

long TempOwner(std::string_view name, std::string_view host) {
    const std::string hostPart = std::string(kTempPrefix) + std::string(host) + "-";
    if (name.substr(0, hostPart.size()) != hostPart) return 0;
    name.remove_prefix(hostPart.size());
    long pid = 0;
    std::size_t digits = 0;
    while (digits < name.size() && digits < 10 && name[digits] >= '0' && name[digits] <= '9')
        pid = pid * 10 + (name[digits++] - '0');
    if (digits == 0 || name.size() != digits + 1 + kRandomPart || name[digits] != '-') return 0;
    return pid;
}

void RemoveStaleTemps(const std::string& dir, std::int64_t now) {
    std::unique_ptr<DIR, DirCloser> d(opendir(dir.c_str()));
    if (!d) return;
    const std::string host = HostName();
    const int fd = dirfd(d.get());
    while (const dirent* e = readdir(d.get())) {
        const long pid = TempOwner(e->d_name, host);
        if (pid == 0 || !ProcessGone(pid)) continue;
        struct stat st {};
        if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - static_cast<std::int64_t>(st.st_mtim.tv_sec) <= kStaleSeconds) continue;
        unlinkat(fd, e->d_name, 0);
    }
}

}  // namespace plat
