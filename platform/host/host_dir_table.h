// The names of a host directory with their DOS short names, and a cache of them so
// that looking a name up (change of directory, open) does not read and alias a large
// directory again each time.
//
// A cached table is used only while the directory's stamp (device, inode, change and
// modification times) is the one it was read under, and only when the directory had
// not been modified within the last moments before it was read (a change in the
// same clock tick could otherwise go unseen). The program's own creations drop the
// table of their directory at once.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/pstring.h"
#include "platform/base/short_names.h"
#include "platform/dos_api/dos_result.h"

namespace plat {

class HostDirTable {
public:
    std::vector<std::string> host;  // ascending byte order
    std::vector<Str12> shortName;   // shortName[i] belongs to host[i]

    // The entry a DOS name (CP437) denotes: the same host name, else the short name,
    // else the host name without regard to case. -1 when there is none.
    int Find(std::string_view dosName) const;
    // By canonical short name only.
    int FindShort(std::string_view shortName) const;

private:
    void BuildMaps() const;
    mutable bool built_ = false;
    mutable std::unordered_map<std::string_view, int> byHost_, byShort_, byFolded_;
    mutable std::vector<std::string> folded_;
};

struct DirStamp {
    std::uint64_t dev = 0, ino = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const DirStamp&) const = default;
};

using TablePtr = std::shared_ptr<const HostDirTable>;

// Reads the names of the directory open as dirFd (its position is used up) and
// makes their short names, keeping the pinned ones. Ok or a DOS code.
dos::Result ReadDirTable(int dirFd, TablePtr& out, DirStamp& stamp, const names::PinnedNames* pinned = nullptr);

// The DOS short name the regular host file at hostPath (links followed) has in its
// directory, the one its host drive gives it; none for anything else or when its
// directory cannot be read.
std::optional<Str12> HostFileShortName(const std::string& hostPath);

class HostDirCache {
public:
    // The table of hostDir, from the cache when it is still valid. Ok, 3, 5, 100.
    dos::Result Get(const std::string& hostDir, TablePtr& out);
    // Reads hostDir (open as dirFd) afresh and keeps the result.
    dos::Result Refresh(const std::string& hostDir, int dirFd, TablePtr& out);
    void Invalidate(const std::string& hostDir);
    // Holds hostName of hostDir to alias for the rest of the run (or until Clear): a
    // name that comes later never takes it, even once hostName is gone.
    void Pin(const std::string& hostDir, const std::string& hostName, const Str12& alias);
    void Clear();  // forgets the pins too

private:
    struct Slot {
        TablePtr table;
        DirStamp stamp;
    };
    void Keep(const std::string& hostDir, const TablePtr& t, const DirStamp& s);
    std::unordered_map<std::string, Slot> slots_;
    std::unordered_map<std::string, names::PinnedNames> pins_;  // by host directory
};

// The one cache shared by all host drives (two drives may show the same directory).
HostDirCache& DirCache();

DirStamp StampOf(const struct stat& st);

}  // namespace plat
