/*
 * Serves a host directory tree as a DOS drive. A DOS path is resolved from the root one part at a
 * time, through cached tables that pair host names with short names, and the resulting host path
 * is then examined, opened, listed or replaced. Lookup, Open and Create share one name search,
 * while List refreshes the table first and reads the entries' attributes through the same open
 * directory. A created file appears under its name only when its handle is closed, because
 * CreateHostFile writes to a temporary file until then.
 */
#include "platform/host_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437_names.h"
#include "platform/dos_datetime.h"
#include "platform/host_dir_table.h"
#include "platform/host_errors.h"
#include "platform/host_file.h"
#include "platform/host_mounts.h"

namespace plat {
namespace {

namespace err = dos::err;
namespace attr = dos::attr;

// The slash is added only where dir lacks one: "/" and "A" give "/A", and "/data" and "A" give
// "/data/A".
std::string Join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// A failed query counts as writable, which leaves the read-only attribute to the file's own mode.
bool ReadOnlyFs(int dirFd) {
    struct statvfs sv {};
    return fstatvfs(dirFd, &sv) == 0 && (sv.f_flag & ST_RDONLY) != 0;
}

// The DOS view of one host entry. false when it vanished since the directory was read.
bool StatEntry(int dirFd, const std::string& hostName, bool roFs, DirEntry& e) {
    struct stat st {};
    if (fstatat(dirFd, hostName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno != ENOENT;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        // A link is what it points at; a dangling or looping one is a file of 0 bytes.
        if (fstatat(dirFd, hostName.c_str(), &target, 0) == 0)
            st = target;
        else
            st.st_mode = S_IFIFO;
    }
    // Whatever is neither a directory nor a regular file keeps size 0 and gets no Archive bit;
    // Create relies on that bit to tell what it may replace.
    e.attr = 0;
    e.size = 0;
    if (S_ISDIR(st.st_mode)) {
        e.attr = attr::Directory;
    } else if (S_ISREG(st.st_mode)) {
        e.attr = attr::Archive;
        e.size = static_cast<std::uint64_t>(st.st_size);
        // The owner's write bit decides, whoever runs the program: a 0444 file is read-only for
        // root too, and a 0644 file becomes so on a read-only file system.
        if ((st.st_mode & S_IWUSR) == 0 || roFs) e.attr |= attr::ReadOnly;
    }
    if (!hostName.empty() && hostName[0] == '.') e.attr |= attr::Hidden;
    DosDateTime(st.st_mtim.tv_sec, e.date, e.time);
    return true;
}

// Sets the attribute outright, so "." and ".." do not get the Hidden bit that StatEntry gives to
// names starting with a dot.
void DotEntry(const char* name, const struct stat& st, DirEntry& e) {
    e.name = name;
    e.attr = attr::Directory;
    e.size = 0;
    DosDateTime(st.st_mtim.tv_sec, e.date, e.time);
}

}  // namespace

// "/data//" becomes "/data", but a lone "/" is kept, as it would otherwise turn into an empty
// path.
HostDrive::HostDrive(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

int HostDrive::Ready() {
    struct stat st {};
    // Reading names needs R_OK and reaching anything below needs X_OK. The root is asked anew on
    // each call, so one that goes away later is noticed.
    if (stat(root_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(root_.c_str(), R_OK | X_OK) != 0)
        return err::NotReady;
    return 0;
}

int HostDrive::HostPathOf(const DirPath& dir, std::string& out) {
    if (Ready() != 0) return err::NotReady;
    out = root_;
    // Each part is looked up in the table of the directory reached so far. With root "/data" and a
    // table pairing DOCUME~1 with "documents", the path DOCUME~1 gives "/data/documents"; an empty
    // dir gives the root itself. After a failure out holds only the parts resolved until then.
    for (const Str12& part : dir) {
        TablePtr t;
        if (DirCache().Get(out, t) != 0) return err::PathNotFound;
        const int found = t->FindShort(part.view());
        if (found < 0) return err::PathNotFound;
        out = Join(out, t->host[static_cast<std::size_t>(found)]);
    }
    return 0;
}

int HostDrive::HostEntry(const DirPath& dir, std::string_view name, std::string& dirPath, std::string& hostName,
                         Str12& shortName) {
    if (int code = HostPathOf(dir, dirPath); code != 0) return code;
    TablePtr t;
    // A directory that vanished after the walk is a missing path. FileNotFound is thus left to
    // mean that the directory is there but the name is not, which Create takes as leave to make a
    // new file.
    if (int code = DirCache().Get(dirPath, t); code != 0) return code == err::FileNotFound ? err::PathNotFound : code;
    const int found = t->Find(name);
    if (found < 0) return err::FileNotFound;
    // host and shortName run in parallel, so one index gives both names of an entry.
    const auto i = static_cast<std::size_t>(found);
    hostName = t->host[i];
    shortName = t->shortName[i];
    return 0;
}

int HostDrive::Lookup(const DirPath& dir, std::string_view name, DirEntry& found) {
    std::string dirPath, hostName;
    Str12 shortName;
    if (int code = HostEntry(dir, name, dirPath, hostName, shortName); code != 0) return code;
    return StatHostEntry(dirPath, hostName, shortName, found);
}

int HostDrive::StatHostEntry(const std::string& dirPath, const std::string& hostName, const Str12& shortName,
                             DirEntry& found) {
    // The entry and the file system's flags are both read through this descriptor, so they concern
    // the same directory even if its path is renamed meanwhile.
    int fd = open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosCodeFromErrno(errno, HostOp::Dir);
    bool ok = StatEntry(fd, hostName, ReadOnlyFs(fd), found);
    close(fd);
    if (!ok) return err::FileNotFound;
    found.name = shortName;
    return 0;
}

bool HostDrive::CanEnter(const DirPath& dir) {
    std::string path;
    if (HostPathOf(dir, path) != 0) return false;
    // The root needs no further test, as HostPathOf has already run Ready on it. Ready follows
    // links, so the root itself may be a link, unlike the directories below it.
    if (dir.empty()) return true;
    struct stat st {};
    // A link to a directory is listed but never entered, so no walk can loop.
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (access(path.c_str(), R_OK | X_OK) != 0) return false;
    return !OnPseudoFileSystem(path);
}

int HostDrive::List(const DirPath& dir, std::vector<DirEntry>& out) {
    out.clear();
    std::string path;
    if (int code = HostPathOf(dir, path); code != 0) return code;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosCodeFromErrno(errno, HostOp::Dir);
    TablePtr t;
    // Refresh gets the descriptor that the loop below also uses, so names and attributes come from
    // one directory.
    int code = DirCache().Refresh(path, fd, t);
    if (code != 0) {
        close(fd);
        return code;
    }
    out.reserve(t->host.size() + 2);
    // As on a DOS disk, the root has no "." and ".." entries.
    if (!dir.empty()) {
        struct stat self {
        }, parent{};
        fstat(fd, &self);
        // When the parent cannot be read, ".." takes this directory's own date and time.
        if (fstatat(fd, "..", &parent, 0) != 0) parent = self;
        out.emplace_back();
        DotEntry(".", self, out.back());
        out.emplace_back();
        DotEntry("..", parent, out.back());
    }
    bool roFs = ReadOnlyFs(fd);
    DirEntry e;
    for (std::size_t i = 0; i < t->host.size(); ++i) {
        // An entry removed since the refresh is left out and the listing goes on.
        if (!StatEntry(fd, t->host[i], roFs, e)) continue;
        e.name = t->shortName[i];
        out.push_back(e);
    }
    close(fd);
    return 0;
}

int HostDrive::Open(const DirPath& dir, std::string_view name, dos::FileMode mode, std::unique_ptr<FileHandle>& out) {
    std::string dirPath, hostName;
    Str12 shortName;
    DirEntry e;
    if (int code = HostEntry(dir, name, dirPath, hostName, shortName); code != 0) return code;
    // The attributes are needed before the open: ReadOnly also covers a read-only file system, and
    // OpenHostFile refuses a write open on the strength of it.
    if (int code = StatHostEntry(dirPath, hostName, shortName, e); code != 0) return code;
    return OpenHostFile(Join(dirPath, hostName), mode, (e.attr & attr::ReadOnly) != 0, out);
}

int HostDrive::Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) {
    // Runs before any lookup. Dots are skipped but do not count as characters, so "", "." and ".."
    // are refused with PathNotFound.
    bool anyChar = false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u == '.') continue;
        if (!names::DosNameChar(names::DosUpper(u))) return err::PathNotFound;
        anyChar = true;
    }
    if (!anyChar) return err::PathNotFound;
    std::string dirPath, hostName;
    Str12 shortName;
    int code = HostEntry(dir, name, dirPath, hostName, shortName);
    if (code != 0 && code != err::FileNotFound) return code;
    // umask reports the old mask only while setting a new one, so it is put back at once. With a
    // mask of 022 a new file gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    // The cached table of this directory lacks a new name, so it is dropped once the file is in
    // place.
    std::vector<std::string> forget{dirPath};
    std::string target;
    if (code == 0) {
        // Replacing: the old file must be a regular file that may be written.
        DirEntry e;
        if (int c = StatHostEntry(dirPath, hostName, shortName, e); c != 0) return c;
        // Only regular files carry Archive, so this also turns away devices, FIFOs and dangling
        // links.
        if ((e.attr & attr::Directory) || !(e.attr & attr::Archive) || (e.attr & attr::ReadOnly))
            return err::AccessDenied;
        target = Join(dirPath, hostName);
        struct stat st {};
        // stat follows a link, so the mode is that of the file really replaced; the umask is not
        // applied to it.
        if (stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
        // Through a link the file it points at is replaced, and the link stays.
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
            std::size_t slash = target.rfind('/');
            // The real file may lie in another directory, whose table is dropped as well: "/x/f"
            // gives "/x", and "/f" gives "/".
            forget.push_back(slash == 0 ? "/" : target.substr(0, slash));
        }
    } else {
        target = Join(dirPath, names::Cp437ToHost(name));
    }
    return CreateHostFile(target, mode, std::move(forget), out);
}

int HostDrive::DiskFree(dos::DiskFreeInfo& info) {
    if (Ready() != 0) return err::NotReady;
    struct statvfs sv {};
    if (statvfs(root_.c_str(), &sv) != 0) return err::NotReady;
    // statvfs counts blocks in units of f_frsize; f_bsize stands in when that is 0.
    std::uint64_t unit = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    // One unit becomes one cluster, so the block counts below need no scaling: 4096 bytes are 8
    // sectors of 512. Any other size is given as a single sector of that size.
    if (unit >= 512 && unit % 512 == 0) {
        info.bytesPerSector = 512;
        info.sectorsPerCluster = static_cast<std::uint32_t>(unit / 512);
    } else {
        info.bytesPerSector = static_cast<std::uint32_t>(unit);
        info.sectorsPerCluster = 1;
    }
    // f_bavail leaves out blocks reserved for root, so this is the space an ordinary user can
    // fill.
    info.freeClusters = sv.f_bavail;
    info.totalClusters = sv.f_blocks;
    return 0;
}

int HostDrive::GetLabel(Str11& label, bool& found) {
    if (Ready() != 0) return err::NotReady;
    label.clear();
    // Having no label is no error: the result is still 0, and found tells the two apart.
    found = HostVolumeLabel(root_, label);
    return 0;
}

int HostDrive::SetLabel(std::string_view) {
    // A host directory has no label entry to write.
    return Ready() != 0 ? err::NotReady : err::AccessDenied;
}

bool HostDrive::HostDir(const DirPath& dir, std::string& out) { return HostPathOf(dir, out) == 0; }

// The reverse of HostPathOf: a host path relative to the root becomes short names. Empty and "."
// parts are skipped, so "docs//./old" looks up "docs" and then "old", and an empty rel gives the
// root.
int HostDrive::DirPathOfHost(std::string_view rel, DirPath& out) {
    out.clear();
    std::string path = root_;
    std::size_t i = 0;
    while (i < rel.size()) {
        std::size_t j = rel.find('/', i);
        if (j == std::string_view::npos) j = rel.size();
        std::string_view part = rel.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        TablePtr t;
        if (DirCache().Get(path, t) != 0) return err::PathNotFound;
        // The binary search needs t->host sorted in string order. lower_bound gives the first name
        // not less than part, so equality has to be checked separately.
        auto it = std::lower_bound(t->host.begin(), t->host.end(), part);
        if (it == t->host.end() || *it != part) return err::PathNotFound;
        out.push_back(t->shortName[static_cast<std::size_t>(it - t->host.begin())]);
        path = Join(path, part);
        // Tested after each part, so a link, a plain file or a pseudo file system anywhere along
        // the path ends the walk, the last part included.
        if (!CanEnter(out)) return err::PathNotFound;
    }
    return 0;
}

std::unique_ptr<Drive> MakeHostDrive(const std::string& hostDir) { return std::make_unique<HostDrive>(hostDir); }

}  // namespace plat
