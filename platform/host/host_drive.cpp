#include "platform/host/host_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/cp437_names.h"
#include "platform/base/dos_datetime.h"
#include "platform/host/host_dir_table.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_file.h"
#include "platform/host/host_mounts.h"

namespace plat {
namespace {

// Lookups one DOS call remembers for Hold: a walk is at most 39 parts of a 78-character path.
constexpr std::size_t kMaxWalked = 64;
namespace attr = dos::attr;

std::string Join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// Whether a directory's file system is mounted read-only, asked only when a file
// would otherwise be writable (most entries of a scan are, so this is asked once per
// directory, and never for a directory looked up on the way to another).
class ReadOnlyFs {
public:
    explicit ReadOnlyFs(int dirFd) : fd_(dirFd) {}
    explicit ReadOnlyFs(const std::string& dirPath) : path_(&dirPath) {}
    bool operator()() {
        if (known_ < 0) {
            struct statvfs sv {};
            const int got = path_ != nullptr ? statvfs(path_->c_str(), &sv) : fstatvfs(fd_, &sv);
            known_ = got == 0 && (sv.f_flag & ST_RDONLY) != 0 ? 1 : 0;
        }
        return known_ == 1;
    }

private:
    int fd_ = -1;
    const std::string* path_ = nullptr;
    int known_ = -1;
};

// The DOS view of the host entry hostName, found at statPath relative to dirFd (its
// name in an open directory, or its whole path with AT_FDCWD); st gets what lstat
// gives. false when it vanished since the directory was read.
bool StatEntry(int dirFd, const char* statPath, std::string_view hostName, ReadOnlyFs& roFs, DirEntry& e,
               struct stat& st) {
    st = {};
    if (fstatat(dirFd, statPath, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno != ENOENT;
    struct stat seen = st;
    if (S_ISLNK(st.st_mode)) {
        // A link is what it points at; a dangling or looping one is a file of 0 bytes.
        if (fstatat(dirFd, statPath, &seen, 0) != 0) seen.st_mode = S_IFIFO;
    }
    e.attr = 0;
    e.size = 0;
    if (S_ISDIR(seen.st_mode)) {
        e.attr = attr::Directory;
    } else if (S_ISREG(seen.st_mode)) {
        e.attr = attr::Archive;
        e.size = static_cast<std::uint64_t>(seen.st_size);
        if ((seen.st_mode & S_IWUSR) == 0 || roFs()) e.attr |= attr::ReadOnly;
    }
    if (!hostName.empty() && hostName[0] == '.') e.attr |= attr::Hidden;
    DosDateTime(seen.st_mtim.tv_sec, e.date, e.time);
    return true;
}

void DotEntry(const char* name, const struct stat& st, DirEntry& e) {
    e.name = name;
    e.attr = attr::Directory;
    e.size = 0;
    DosDateTime(st.st_mtim.tv_sec, e.date, e.time);
}

}  // namespace

HostDrive::HostDrive(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    if (!root_.empty()) rootDot_ = root_ == "/" ? "/." : root_ + "/.";
}

dos::Result HostDrive::Ready() {
    looked_.valid = false;
    walked_.clear();
    // One call: "ROOT/." resolves only when the root is a directory (ENOTDIR for a
    // file), and the test is then made on the directory itself.
    rootReady_ = access(rootDot_.c_str(), R_OK | X_OK) == 0;
    return rootReady_ ? dos::Result::Ok : dos::Result::NotReady;
}

dos::Result HostDrive::HostPathOf(const DirPath& dir, std::string& out) {
    // Every DOS call asks Ready first; the paths it resolves after that need not look
    // at the root again.
    if (!rootReady_ && Failed(Ready())) return dos::Result::NotReady;
    out = root_;
    for (const Str12& part : dir) {
        TablePtr t;
        if (Failed(DirCache().Get(out, t))) return dos::Result::PathNotFound;
        const int found = t->FindShort(part.view());
        if (found < 0) return dos::Result::PathNotFound;
        out = Join(out, t->host[static_cast<std::size_t>(found)]);
    }
    return dos::Result::Ok;
}

dos::Result HostDrive::HostEntry(const DirPath& dir, std::string_view name, std::string& dirPath, std::string& hostName,
                                 Str12& shortName) {
    if (dos::Result code = HostPathOf(dir, dirPath); Failed(code)) return code;
    TablePtr t;
    if (dos::Result code = DirCache().Get(dirPath, t); Failed(code))
        return code == dos::Result::FileNotFound ? dos::Result::PathNotFound : code;
    const int found = t->Find(name);
    if (found < 0) return dos::Result::FileNotFound;
    const auto i = static_cast<std::size_t>(found);
    hostName = t->host[i];
    shortName = t->shortName[i];
    return dos::Result::Ok;
}

dos::Result HostDrive::Lookup(const DirPath& dir, std::string_view name, DirEntry& found) {
    std::string dirPath, hostName;
    Str12 shortName;
    if (dos::Result code = HostEntry(dir, name, dirPath, hostName, shortName); Failed(code)) return code;
    struct stat st {};
    if (dos::Result code = StatHostEntry(dirPath, hostName, shortName, found, st); Failed(code)) return code;
    // A walk enters the directory it looked up next: CanEnter takes this lstat.
    looked_.dir = dir;
    looked_.dir.push_back(shortName);
    looked_.hostPath = Join(dirPath, hostName);
    looked_.st = st;
    looked_.valid = true;
    if (walked_.size() < kMaxWalked) walked_.push_back({looked_.dir, dirPath, hostName});
    return dos::Result::Ok;
}

dos::Result HostDrive::StatHostEntry(const std::string& dirPath, const std::string& hostName, const Str12& shortName,
                                     DirEntry& found, struct stat& st) {
    ReadOnlyFs roFs(dirPath);
    if (!StatEntry(AT_FDCWD, Join(dirPath, hostName).c_str(), hostName, roFs, found, st))
        return dos::Result::FileNotFound;
    found.name = shortName;
    return dos::Result::Ok;
}

bool HostDrive::CanEnter(const DirPath& dir) { return MayUse(dir, false); }

bool HostDrive::CanPass(const DirPath& dir) { return MayUse(dir, true); }

bool HostDrive::MayUse(const DirPath& dir, bool pseudo) {
    std::string path;
    struct stat st {};
    if (looked_.valid && looked_.dir == dir) {
        path = looked_.hostPath;
        st = looked_.st;
    } else {
        if (Failed(HostPathOf(dir, path))) return false;
        if (dir.empty()) return true;
        if (lstat(path.c_str(), &st) != 0) return false;
    }
    // A link to a directory is listed but never entered, so no walk can loop.
    if (!S_ISDIR(st.st_mode)) return false;
    if (access(path.c_str(), R_OK | X_OK) != 0) return false;
    return pseudo || !OnPseudoFileSystem(path, st.st_dev);
}

// A bind mount shows a directory under a second path with its own device and inode.
std::optional<dos::DirIdentity> HostDrive::Identity(const DirPath& dir) {
    std::string path;
    struct stat st {};
    if (Failed(HostPathOf(dir, path)) || stat(path.c_str(), &st) != 0) return std::nullopt;
    return dos::DirIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

dos::Result HostDrive::ListNamed(const DirPath& dir, std::string_view name, std::vector<DirEntry>& out,
                                 std::optional<std::uint64_t>* failedSector) {
    if (failedSector != nullptr) failedSector->reset();
    out.clear();
    std::string path;
    if (dos::Result code = HostPathOf(dir, path); Failed(code)) return code;
    TablePtr t;
    const int i = Failed(DirCache().Get(path, t)) ? -1 : t->FindShort(name);
    if (i < 0) return List(dir, out, failedSector);  // the whole listing says what there is
    const std::string& host = t->host[static_cast<std::size_t>(i)];
    ReadOnlyFs roFs(path);
    DirEntry e;
    struct stat st {};
    if (StatEntry(AT_FDCWD, Join(path, host).c_str(), host, roFs, e, st)) {
        e.name = t->shortName[static_cast<std::size_t>(i)];
        e.longName = host;
        out.push_back(e);
    }
    return dos::Result::Ok;
}

dos::Result HostDrive::List(const DirPath& dir, std::vector<DirEntry>& out,
                            std::optional<std::uint64_t>* failedSector) {
    if (failedSector != nullptr) failedSector->reset();
    out.clear();
    std::string path;
    if (dos::Result code = HostPathOf(dir, path); Failed(code)) return code;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosCodeFromErrno(errno, HostOp::Dir);
    TablePtr t;
    dos::Result code = DirCache().Refresh(path, fd, t);
    if (Failed(code)) {
        close(fd);
        return code;
    }
    out.reserve(t->host.size() + 2);
    if (!dir.empty()) {
        struct stat self {
        }, parent{};
        fstat(fd, &self);
        if (fstatat(fd, "..", &parent, 0) != 0) parent = self;
        out.emplace_back();
        DotEntry(".", self, out.back());
        out.emplace_back();
        DotEntry("..", parent, out.back());
    }
    ReadOnlyFs roFs(fd);
    DirEntry e;
    struct stat st {};
    for (std::size_t i = 0; i < t->host.size(); ++i) {
        if (!StatEntry(fd, t->host[i].c_str(), t->host[i], roFs, e, st)) continue;
        e.name = t->shortName[i];
        e.longName = t->host[i];
        out.push_back(e);
    }
    close(fd);
    return dos::Result::Ok;
}

dos::Result HostDrive::Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                            std::unique_ptr<FileHandle>& out) {
    std::string dirPath, hostName;
    Str12 shortName;
    DirEntry e;
    struct stat st {};
    if (dos::Result code = HostEntry(dir, name, dirPath, hostName, shortName); Failed(code)) return code;
    if (dos::Result code = StatHostEntry(dirPath, hostName, shortName, e, st); Failed(code)) return code;
    return OpenHostFile(Join(dirPath, hostName), mode, (e.attr & attr::ReadOnly) != 0, out);
}

dos::Result HostDrive::Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) {
    bool anyChar = false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u == '.') continue;
        if (!names::DosNameChar(names::DosUpper(u))) return dos::Result::PathNotFound;
        anyChar = true;
    }
    if (!anyChar) return dos::Result::PathNotFound;
    std::string dirPath, hostName;
    Str12 shortName;
    dos::Result code = HostEntry(dir, name, dirPath, hostName, shortName);
    if (Failed(code) && code != dos::Result::FileNotFound) return code;
    mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    std::vector<std::string> forget{dirPath};
    std::string target;
    if (!Failed(code)) {
        // Replacing: the old file must be a regular file that may be written.
        DirEntry e;
        struct stat entrySt {};
        if (dos::Result c = StatHostEntry(dirPath, hostName, shortName, e, entrySt); Failed(c)) return c;
        if ((e.attr & attr::Directory) || !(e.attr & attr::Archive) || (e.attr & attr::ReadOnly))
            return dos::Result::AccessDenied;
        target = Join(dirPath, hostName);
        struct stat st {};
        if (stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
        // Through a link the file it points at is replaced, and the link stays.
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
            std::size_t slash = target.rfind('/');
            forget.push_back(slash == 0 ? "/" : target.substr(0, slash));
        }
    } else {
        target = Join(dirPath, names::Cp437ToHost(name));
    }
    return CreateHostFile(target, mode, std::move(forget), out);
}

dos::Result HostDrive::DiskFree(dos::DiskFreeInfo& info) {
    if (Failed(Ready())) return dos::Result::NotReady;
    struct statvfs sv {};
    if (statvfs(root_.c_str(), &sv) != 0) return dos::Result::NotReady;
    std::uint64_t unit = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    if (unit >= 512 && unit % 512 == 0) {
        info.bytesPerSector = 512;
        info.sectorsPerCluster = static_cast<std::uint32_t>(unit / 512);
    } else {
        info.bytesPerSector = static_cast<std::uint32_t>(unit);
        info.sectorsPerCluster = 1;
    }
    info.freeClusters = sv.f_bavail;
    info.totalClusters = sv.f_blocks;
    return dos::Result::Ok;
}

dos::Result HostDrive::GetLabel(Str11& label, bool& found) {
    if (Failed(Ready())) return dos::Result::NotReady;
    label.clear();
    found = HostVolumeLabel(root_, label);
    return dos::Result::Ok;
}

dos::Result HostDrive::SetLabel(std::string_view) {
    // A host directory has no label entry to write.
    return Failed(Ready()) ? dos::Result::NotReady : dos::Result::AccessDenied;
}

void HostDrive::Hold(const DirPath& dir) {
    std::string path = root_;
    DirPath prefix;
    for (const Str12& part : dir) {
        prefix.push_back(part);
        // A part the walk looked up goes by the name it was found under; the others
        // were held before, and their pinned aliases name them.
        std::string host;
        for (const Walked& w : walked_)
            if (w.dir == prefix && w.parent == path) host = w.hostName;
        if (host.empty()) {
            TablePtr t;
            if (Failed(DirCache().Get(path, t))) return;
            const int found = t->FindShort(part.view());
            if (found < 0) return;
            host = t->host[static_cast<std::size_t>(found)];
        }
        DirCache().Pin(path, host, part);
        path = Join(path, host);
    }
}

bool HostDrive::HostDir(const DirPath& dir, std::string& out) {
    return !Failed(Ready()) && !Failed(HostPathOf(dir, out));
}

dos::Result HostDrive::DirPathOfHost(std::string_view rel, DirPath& out) {
    out.clear();
    (void)Ready();  // a fresh look at the root for the walk below
    std::string path = root_;
    std::size_t i = 0;
    while (i < rel.size()) {
        std::size_t j = rel.find('/', i);
        if (j == std::string_view::npos) j = rel.size();
        std::string_view part = rel.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        TablePtr t;
        if (Failed(DirCache().Get(path, t))) return dos::Result::PathNotFound;
        auto it = std::lower_bound(t->host.begin(), t->host.end(), part);
        if (it == t->host.end() || *it != part) return dos::Result::PathNotFound;
        out.push_back(t->shortName[static_cast<std::size_t>(it - t->host.begin())]);
        DirCache().Pin(path, std::string(part), out.back());  // by the table it was named from
        path = Join(path, part);
        if (!CanPass(out)) return dos::Result::PathNotFound;
    }
    // Passed through on the way, the working directory itself must be one to enter.
    return out.empty() || CanEnter(out) ? dos::Result::Ok : dos::Result::PathNotFound;
}

std::unique_ptr<Drive> MakeHostDrive(const std::string& hostDir) { return std::make_unique<HostDrive>(hostDir); }

}  // namespace plat
