/*
 * Finds, creates and dates files that belong beside a catalog. Host paths are worked out first:
 * the directory's links are followed, but the file's own name is joined on unresolved, so a link
 * standing there is not followed. When no host path can be had, the calls fall back to the
 * ordinary DOS functions.
 */
#include "platform/dos/own_file.h"

#include <sys/stat.h>

#include "platform/base/cp437_names.h"
#include "platform/base/dos_datetime.h"
#include "platform/dos/dos_table.h"
#include "platform/dos/host_path_of.h"
#include "platform/dos_api/dos.h"
#include "platform/host/file_lock.h"
#include "platform/host/host_dir_table.h"
#include "platform/host/host_file.h"

namespace plat {
namespace {

// "C:\A\B.BAK" and "C:B.BAK" both give "B.BAK"; a name without separators is returned whole.
std::string_view LastPart(std::string_view name) {
    const std::size_t from = name.find_last_of(":\\/");
    return from == std::string_view::npos ? name : name.substr(from + 1);
}

// The host path of a DOS name in a host directory whose links are followed: the host
// spelling of the entry of that name there, else the name as a Create would give it.
std::string InHostDir(const std::string& dir, std::string_view dosName) {
    std::string name = names::Cp437ToHost(dosName);
    TablePtr table;
    // If the directory cannot be read, the converted name is used, just as when no entry matches.
    if (!Failed(DirCache().Get(dir, table)))
        if (const int i = table->Find(dosName); i >= 0) name = table->host[static_cast<std::size_t>(i)];
    return (dir == "/" ? "" : dir) + "/" + name;
}

}  // namespace

std::optional<std::string> OwnFileHostPath(std::string_view catalogName, std::string_view ownName) {
    const std::optional<std::string> catalog = HostPathOf(catalogName);  // its links followed
    if (!catalog) return std::nullopt;
    const std::size_t slash = catalog->rfind('/');
    // A catalog directly under the root has its only slash at 0, where substr would give an empty
    // directory.
    return InHostDir(slash == 0 ? "/" : catalog->substr(0, slash), LastPart(ownName));
}

std::optional<std::string> OwnHostPath(std::string_view dosName) {
    dos::ResolvedName r;
    if (Failed(dos::ResolveName(dosName, r)) || r.name.empty()) return std::nullopt;
    std::string dir;
    if (!r.d->HostDir(r.dir, dir)) return std::nullopt;
    // FollowLinks gets the directory alone; passing it the joined path would resolve a link at the
    // name too.
    return InHostDir(FollowLinks(dir), r.name);
}

dos::Result CreateOwnFile(std::string_view catalogName, std::string_view ownName, std::unique_ptr<FileHandle>& out) {
    if (const std::optional<std::string> host = OwnFileHostPath(catalogName, ownName))
        return ReplaceOwnFile(*host, out);
    return dos::CreateFileHandle(ownName, out);
}

dos::Result CreateOwnFileAt(std::string_view dosName, std::unique_ptr<FileHandle>& out) {
    if (const std::optional<std::string> host = OwnHostPath(dosName)) return ReplaceOwnFile(*host, out);
    return dos::CreateFileHandle(dosName, out);
}

std::optional<OwnFileTime> OwnFileWrittenAt(std::string_view catalogName, std::string_view ownName) {
    if (const std::optional<std::string> host = OwnFileHostPath(catalogName, ownName)) {
        struct stat st {};
        // lstat reports on a link itself, giving its own time and letting S_ISLNK recognise it;
        // stat would describe the target.
        if (lstat(host->c_str(), &st) != 0) return std::nullopt;
        std::uint16_t date = 0, time = 0;
        DosDateTime(st.st_mtim.tv_sec, date, time);
        return OwnFileTime{static_cast<std::uint32_t>(date) << 16 | time, S_ISLNK(st.st_mode)};
    }
    dos::SearchRec rec;
    // Search attribute 0 finds plain files only, so a directory, hidden or system entry of this
    // name counts as absent.
    if (Failed(dos::FindFirst(ownName, 0, rec))) return std::nullopt;
    // With the date in the upper 16 bits, comparing two values as numbers puts the later one
    // higher.
    return OwnFileTime{static_cast<std::uint32_t>(rec.Date) << 16 | rec.Time, false};
}

}  // namespace plat
