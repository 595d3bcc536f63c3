/*
 * Lists a host directory, gives its entries DOS short names and keeps the result for later
 * lookups. Get compares the directory's present stamp with the stored one and falls back to
 * Refresh, which reads through ReadDirTable and stores the table only if the directory had been
 * quiet for a while. Pinned aliases are kept apart from the tables and handed to each new read.
 * Tables are shared pointers, so a caller may go on using one after the cache has dropped it.
 */
#include "platform/host/host_dir_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/base/cp437_names.h"
#include "platform/base/short_names.h"
#include "platform/host/host_errors.h"

namespace plat {
namespace {

constexpr std::size_t kMaxCachedDirs = 512;
// A directory modified this recently may change again within the same time stamp.
constexpr std::int64_t kRacyNs = 100'000'000;

std::int64_t Ns(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The real-time clock, because the result is compared with file time stamps.
std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return Ns(t);
}

}  // namespace

// The change time is part of the stamp because a program can set the modification time back, but
// not the change time.
DirStamp StampOf(const struct stat& st) {
    return DirStamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), Ns(st.st_mtim), Ns(st.st_ctim)};
}

// Runs once, at the first lookup. Map keys are views into the table's own strings, so host,
// shortName and folded_ must not change afterwards.
void HostDirTable::BuildMaps() const {
    if (built_) return;
    built_ = true;
    std::size_t n = host.size();
    byHost_.reserve(n);
    byShort_.reserve(n);
    folded_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        int k = static_cast<int>(i);
        byHost_.emplace(host[i], k);
        byShort_.emplace(shortName[i].view(), k);
        std::string cp;
        // A name that CP437 cannot express keeps an empty folded_ entry and is left out of
        // byFolded_.
        if (names::HostToCp437(host[i], cp)) folded_[i] = names::DosUpper(cp);
    }
    byFolded_.reserve(n);
    // The first of several names that fold alike wins: with "README" and "readme", byte order puts
    // "README" first.
    for (std::size_t i = 0; i < n; ++i)
        if (!folded_[i].empty()) byFolded_.try_emplace(folded_[i], static_cast<int>(i));
}

int HostDirTable::Find(std::string_view dosName) const {
    if (dosName.empty()) return -1;
    BuildMaps();
    if (auto it = byHost_.find(names::Cp437ToHost(dosName)); it != byHost_.end()) return it->second;
    std::string upper = names::DosUpper(dosName);
    std::string shortKey = upper;
    // "README." is the name README without an extension.
    if (shortKey.size() > 1 && shortKey.back() == '.' && shortKey != "..") shortKey.pop_back();
    if (auto it = byShort_.find(shortKey); it != byShort_.end()) return it->second;
    // Looks up the name with its final dot still on, since a host name may really end in one.
    if (auto it = byFolded_.find(upper); it != byFolded_.end()) return it->second;
    return -1;
}

int HostDirTable::FindShort(std::string_view name) const {
    BuildMaps();
    auto it = byShort_.find(name);
    return it == byShort_.end() ? -1 : it->second;
}

dos::Result ReadDirTable(int dirFd, TablePtr& out, DirStamp& stamp, const names::PinnedNames* pinned) {
    struct stat st {};
    if (fstat(dirFd, &st) != 0) return DosCodeFromErrno(errno, HostOp::Dir);
    // Taken before the names are read, so that a change made during the reading shows up as a
    // different stamp at the next Get.
    stamp = StampOf(st);
    // closedir closes the descriptor it was given; the duplicate leaves dirFd open for the caller.
    int fd = dup(dirFd);
    if (fd < 0) return DosCodeFromErrno(errno, HostOp::Dir);
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        int e = errno;
        close(fd);
        return DosCodeFromErrno(e, HostOp::Dir);
    }
    // A duplicate shares its read position with dirFd, which may already have been read.
    rewinddir(d);
    auto table = std::make_shared<HostDirTable>();
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared first and saved before closedir can change it.
    errno = 0;
    while (dirent* e = readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        table->host.emplace_back(n);
    }
    int readErr = errno;
    closedir(d);
    if (readErr != 0) return DosCodeFromErrno(readErr, HostOp::Read);
    // The binary searches by host name depend on this order, and it makes the input to the short
    // names independent of the order readdir gives.
    std::sort(table->host.begin(), table->host.end());
    std::vector<std::string_view> views(table->host.begin(), table->host.end());
    names::MakeShortNames(views, table->shortName, pinned);
    out = std::move(table);
    return dos::Result::Ok;
}

std::optional<Str12> HostFileShortName(const std::string& hostPath) {
    struct stat st {};
    if (stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const std::size_t slash = hostPath.find_last_of('/');
    // "A.TXT" is looked for in ".", "/A.TXT" in "/", and "/src/A.TXT" in "/src".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    const std::string base = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    // From the cache the host drives share: a folder of sources is read once.
    TablePtr table;
    if (Failed(DirCache().Get(dir, table))) return std::nullopt;
    const auto at = std::lower_bound(table->host.begin(), table->host.end(), base);
    // lower_bound gives the first name not below base, which may be a different one.
    if (at == table->host.end() || *at != base) return std::nullopt;
    return table->shortName[static_cast<std::size_t>(at - table->host.begin())];
}

dos::Result HostDirCache::Get(const std::string& hostDir, TablePtr& out) {
    auto it = slots_.find(hostDir);
    if (it != slots_.end()) {
        struct stat st {};
        if (stat(hostDir.c_str(), &st) == 0 && StampOf(st) == it->second.stamp) {
            out = it->second.table;
            return dos::Result::Ok;
        }
        slots_.erase(it);
    }
    int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosCodeFromErrno(errno, HostOp::Dir);
    dos::Result code = Refresh(hostDir, fd, out);
    close(fd);
    return code;
}

dos::Result HostDirCache::Refresh(const std::string& hostDir, int dirFd, TablePtr& out) {
    DirStamp stamp;
    // Read before the directory is, so that the time spent reading does not make a recent change
    // look old.
    std::int64_t started = NowNs();
    auto pins = pins_.find(hostDir);
    dos::Result code = ReadDirTable(dirFd, out, stamp, pins == pins_.end() ? nullptr : &pins->second);
    if (Failed(code)) return code;
    // With a start at 10.00 s, a directory last changed at 9.80 s is kept, but one changed at 9.95
    // s is not, as it falls inside the 0.1 s margin. The caller gets the table either way; the
    // other branch also removes an older table stored for this path.
    if (stamp.mtimeNs < started - kRacyNs && stamp.ctimeNs < started - kRacyNs)
        Keep(hostDir, out, stamp);
    else
        slots_.erase(hostDir);
    return dos::Result::Ok;
}

void HostDirCache::Keep(const std::string& hostDir, const TablePtr& t, const DirStamp& s) {
    // A new directory that finds 512 slots in use empties the whole cache; replacing a stored
    // table does not. Pins are untouched, so aliases held by Pin outlast this.
    if (slots_.size() >= kMaxCachedDirs && slots_.find(hostDir) == slots_.end()) slots_.clear();
    slots_[hostDir] = Slot{t, s};
}

void HostDirCache::Invalidate(const std::string& hostDir) { slots_.erase(hostDir); }

// A table already cached is not reworked; the pin counts from the next read of the directory.
void HostDirCache::Pin(const std::string& hostDir, const std::string& hostName, const Str12& alias) {
    pins_[hostDir].emplace(hostName, alias);
}

void HostDirCache::Clear() {
    slots_.clear();
    pins_.clear();
}

HostDirCache& DirCache() {
    static HostDirCache cache;
    return cache;
}

}  // namespace plat
