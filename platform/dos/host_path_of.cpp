/*
 * Finds the host path behind a DOS name by resolving it to a drive and directory, then looking the
 * name up in the cached host directory table.
 */
#include "platform/dos/host_path_of.h"

#include "platform/base/cp437_names.h"
#include "platform/dos/dos_table.h"
#include "platform/host/file_lock.h"
#include "platform/host/host_dir_table.h"

namespace plat {

std::optional<std::string> HostPathOf(std::string_view dosName) {
    dos::ResolvedName r;
    if (Failed(dos::ResolveName(dosName, r)) || r.name.empty()) return std::nullopt;
    std::string dir;
    if (!r.d->HostDir(r.dir, dir)) return std::nullopt;
    TablePtr table;
    if (Failed(DirCache().Get(dir, table))) return std::nullopt;
    const int i = table->Find(r.name);
    const std::string name = i >= 0 ? table->host[static_cast<std::size_t>(i)] : names::Cp437ToHost(r.name);
    // The root is left out of the join, giving "/X" rather than "//X".
    return FollowLinks((dir == "/" ? "" : dir) + "/" + name);
}

}  // namespace plat
