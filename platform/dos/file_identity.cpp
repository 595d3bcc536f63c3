/*
 * Builds an identity for the file a DOS path names, so that two of them can be compared to see
 * whether the file is the same and unchanged. The path is resolved and looked up on its drive; a
 * host drive then supplies device, inode, size and time from stat, and otherwise the directory
 * entry supplies size and time.
 */
#include "platform/dos/file_identity.h"

#include <sys/stat.h>

#include "platform/base/cp437_names.h"
#include "platform/dos/dos_table.h"
#include "platform/host/host_dir_table.h"

namespace plat {
namespace {

// The host file's own identity, for a host drive; false when it cannot be had.
bool StatHostFile(dos::ResolvedName& r, FileIdentity& out) {
    std::string dir;
    if (!r.d->HostDir(r.dir, dir)) return false;
    TablePtr table;
    if (Failed(DirCache().Get(dir, table))) return false;
    int i = table->Find(r.name);
    if (i < 0) return false;
    struct stat st {};
    std::string path = dir == "/" ? "/" + table->host[static_cast<std::size_t>(i)]
                                  : dir + "/" + table->host[static_cast<std::size_t>(i)];
    if (stat(path.c_str(), &st) != 0) return false;
    // out is touched only after every step has succeeded, so a false return leaves nothing half
    // filled for the caller's fallback.
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.inode = static_cast<std::uint64_t>(st.st_ino);
    out.size = static_cast<std::uint64_t>(st.st_size);
    out.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return true;
}

}  // namespace

dos::Result IdentifyFile(std::string_view dosName, FileIdentity& out) {
    out = {};
    dos::ResolvedName r;
    if (dos::Result code = dos::ResolveName(dosName, r); Failed(code)) return code;
    // The name is empty for a root or a path ending in "." or "..".
    if (r.name.empty() || r.name.find_first_of("*?") != std::string_view::npos) return dos::Result::FileNotFound;
    std::string where = std::string(1, static_cast<char>('A' + r.drive)) + ":" + dos::DirText(r.dir);
    if (where.back() != '\\') where += '\\';
    DirEntry e;
    dos::Result code = r.d->Lookup(r.dir, r.name, e);
    // A missing file in an existing directory is a valid answer: Ok with exists left unset.
    if (code == dos::Result::FileNotFound) {
        out.location = where + names::DosUpper(r.name);
        return dos::Result::Ok;
    }
    if (Failed(code)) return code;
    out.location = where + e.name.str();
    out.exists = true;
    if (!StatHostFile(r, out)) {
        out.size = e.size;
        // Not nanoseconds here, but the DOS date above the 16 bits of the time, which still
        // changes when either does.
        out.mtimeNs = std::int64_t{e.date} << 16 | e.time;
    }
    return dos::Result::Ok;
}

}  // namespace plat
