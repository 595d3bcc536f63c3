// What tells one state of a file from another, so that a program can see that a file
// it read or wrote was changed by another program since: where the file is, whether it
// exists, and its size, modification time and inode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_result.h"

namespace plat {

struct FileIdentity {
    std::string location;  // drive, directory and name in canonical DOS form ("T:\CATALOG.CAT")
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;  // on a disk image: the entry's DOS date and time
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a DOS path names now (exists false when there is none).
// Ok, or the failure when the path does not lead to a directory of a ready drive.
dos::Result IdentifyFile(std::string_view dosName, FileIdentity& out);

}  // namespace plat
