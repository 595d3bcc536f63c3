// What a source of dexlo add is on the host, so that a later run can tell whether it
// changed without reading it: its real path, device and inode, and for a file its
// size and modification and change times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

struct SourceStamp {
    std::string real;  // the absolute path after links
    std::uint64_t dev = 0, ino = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;
    bool directory = false;
    bool operator==(const SourceStamp&) const = default;
};

// The stamp of the host file or directory at path (links followed); none when it
// does not exist or cannot be asked.
std::optional<SourceStamp> StampOfSource(const std::string& path);
// Whether path names an existing directory (links followed).
bool HostDirectoryExists(const std::string& path);
// The time now, in seconds since 1970.
std::int64_t UnixTimeNow();

}  // namespace plat
