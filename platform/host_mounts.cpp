/*
 * Tells whether a host directory lies on a pseudo file system, and finds the volume label of a
 * directory that is a mounted file system's root. The first answer comes from the magic number
 * statfs reports, then from the mount table, matched by device number. The second needs the mount
 * table to show the directory as a root, then looks for a by-label entry leading to the same block
 * device. Both read the table through Mounts, which keeps a parsed copy in gMounts for about a
 * second.
 */
#include "platform/host_mounts.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/cp437_names.h"

namespace plat {
namespace {

struct MountSources {
    std::string mountinfo = "/proc/self/mountinfo";
    std::string byLabel = "/dev/disk/by-label";
} gSources;

struct MountRec {
    dev_t dev = 0;
    std::string root, mountPoint, fsType;
};

// Undoes the octal escapes of mountinfo (\040 for a blank).
std::string UnescapeOctal(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The first digit stops at 3 so the value fits a byte: \377 is 255. An escape cut off by
        // the end of the string is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a blank.
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// udev writes unsafe characters of a label as \xNN.
std::string UnescapeHex(std::string_view s) {
    // Gives -1 for anything but a hex digit, which is how the test below tells a real escape from
    // a plain backslash.
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0) {
            out += static_cast<char>(hex(s[i + 2]) * 16 + hex(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The views point into line and last only as long as its buffer. Runs of blanks give no empty
// fields. Splitting has to come before unescaping, or a mount point with a blank in its name would
// fall into two fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> f;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) f.push_back(line.substr(i, j - i));
        i = j;
    }
    return f;
}

std::vector<MountRec> ReadMounts() {
    std::vector<MountRec> out;
    FILE* f = std::fopen(gSources.mountinfo.c_str(), "re");
    if (f == nullptr) return out;
    char* line = nullptr;
    std::size_t cap = 0;
    ssize_t n;
    // getline reuses its buffer, so whatever is kept from a line must be copied into strings
    // before the next round.
    while ((n = getline(&line, &cap, f)) > 0) {
        std::string_view l(line, static_cast<std::size_t>(n));
        if (!l.empty() && l.back() == '\n') l.remove_suffix(1);
        auto fs = Fields(l);
        // id parent major:minor root mountpoint options [optional...] - fstype source ...
        std::size_t sep = 0;
        // Six fixed fields come first, so with no optional fields the "-" is at index 6. A sep
        // still 0 afterwards means there was none, and the line is skipped.
        for (std::size_t k = 6; k < fs.size(); ++k)
            if (fs[k] == "-") {
                sep = k;
                break;
            }
        if (fs.size() < 5 || sep == 0 || sep + 1 >= fs.size()) continue;
        unsigned major = 0, minor = 0;
        // sscanf needs a terminated string, which a view into the line is not.
        if (std::sscanf(std::string(fs[2]).c_str(), "%u:%u", &major, &minor) != 2) continue;
        MountRec r;
        r.dev = makedev(major, minor);
        r.root = UnescapeOctal(fs[3]);
        r.mountPoint = UnescapeOctal(fs[4]);
        r.fsType = std::string(fs[sep + 1]);
        out.push_back(std::move(r));
    }
    std::free(line);
    std::fclose(f);
    return out;
}

struct MountCache {
    std::vector<MountRec> mounts;
    std::chrono::steady_clock::time_point readAt;
    bool valid = false;
} gMounts;

// The mount table, read again when it is more than a second old.
const std::vector<MountRec>& Mounts() {
    auto now = std::chrono::steady_clock::now();
    // The steady clock keeps the age right when the system time is set. A failed read is kept as
    // an empty table for the same second.
    if (!gMounts.valid || now - gMounts.readAt > std::chrono::seconds(1)) {
        // This replaces the records behind references handed out earlier, so callers should finish
        // with the table before calling Mounts again.
        gMounts.mounts = ReadMounts();
        gMounts.readAt = now;
        gMounts.valid = true;
    }
    return gMounts.mounts;
}

// Holds four types that PseudoMagic does not: devtmpfs, hugetlbfs, rpc_pipefs and autofs are
// recognized only through the mount table.
bool PseudoType(std::string_view t) {
    static constexpr std::string_view kTypes[] = {
        "proc",      "sysfs",       "devtmpfs", "devpts",    "cgroup",   "cgroup2",    "debugfs",
        "tracefs",   "securityfs",  "pstore",   "bpf",       "configfs", "fusectl",    "mqueue",
        "hugetlbfs", "binfmt_misc", "efivarfs", "selinuxfs", "nsfs",     "rpc_pipefs", "autofs"};
    for (auto k : kTypes)
        if (t == k) return true;
    return false;
}

bool PseudoMagic(long type) {
    // f_type can be signed: where a value such as 0xf97cff8c arrives sign-extended, the mask
    // brings it back to the 32 bits the cases are written in.
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFul) {
        case 0x9fa0:      // proc
        case 0x62656572:  // sysfs
        case 0x27e0eb:    // cgroup
        case 0x63677270:  // cgroup2
        case 0x64626720:  // debugfs
        case 0x74726163:  // tracefs
        case 0x73636673:  // securityfs
        case 0x6165676c:  // pstore
        case 0xcafe4a11:  // bpf
        case 0x62656570:  // configfs
        case 0x65735543:  // fusectl
        case 0x1cd1:      // devpts
        case 0x19800202:  // mqueue
        case 0x42494e4d:  // binfmt_misc
        case 0xde5e81e4:  // efivarfs
        case 0xf97cff8c:  // selinuxfs
        case 0x6e736673:  // nsfs
            return true;
        default: return false;
    }
}

}  // namespace

bool OnPseudoFileSystem(const std::string& hostDir) {
    struct stat st {};
    // Without stat there is no device number to look up, so the magic number alone decides.
    if (stat(hostDir.c_str(), &st) != 0) {
        struct statfs sf {};
        return statfs(hostDir.c_str(), &sf) == 0 && PseudoMagic(sf.f_type);
    }
    return OnPseudoFileSystem(hostDir, st.st_dev);
}

bool OnPseudoFileSystem(const std::string& hostDir, std::uint64_t device) {
    struct statfs sf {};
    if (statfs(hostDir.c_str(), &sf) == 0 && PseudoMagic(sf.f_type)) return true;
    // devtmpfs and a few others share magic numbers with ordinary file systems: the
    // mount table tells them apart by device number.
    for (const MountRec& m : Mounts())
        if (m.dev == device && PseudoType(m.fsType)) return true;
    return false;
}

bool HostVolumeLabel(const std::string& hostDir, Str11& label) {
    struct stat st {};
    if (stat(hostDir.c_str(), &st) != 0) return false;
    // The table lists resolved absolute paths, so links and relative parts must go before the
    // comparison. realpath allocates the result, hence the free.
    char* real = realpath(hostDir.c_str(), nullptr);
    if (real == nullptr) return false;
    std::string realDir(real);
    std::free(real);
    // Device, root and mount point must all match: a bind mount of a subdirectory has the same
    // device but a root other than "/", and a directory below the mount point has another path.
    bool isRoot = false;
    for (const MountRec& m : Mounts())
        if (m.dev == st.st_dev && m.root == "/" && m.mountPoint == realDir) isRoot = true;
    if (!isRoot) return false;

    DIR* d = opendir(gSources.byLabel.c_str());
    if (d == nullptr) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string link = gSources.byLabel + "/" + e->d_name;
        struct stat dev {};
        // stat follows the link to the device node, whose st_rdev names the device itself; that is
        // the number files on it carry as st_dev.
        if (stat(link.c_str(), &dev) != 0 || !S_ISBLK(dev.st_mode) || dev.st_rdev != st.st_dev) continue;
        std::string cp;
        names::HostToCp437(UnescapeHex(e->d_name), cp);
        label = cp;
        found = true;
        break;
    }
    closedir(d);
    return found;
}

void SetMountSourcesForTest(const std::string& mountinfo, const std::string& byLabelDir) {
    gSources.mountinfo = mountinfo.empty() ? "/proc/self/mountinfo" : mountinfo;
    gSources.byLabel = byLabelDir.empty() ? "/dev/disk/by-label" : byLabelDir;
    // Makes the next lookup read the new source even within the second.
    gMounts.valid = false;
}

}  // namespace plat
