// Open files on host directories, as drive file handles.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/drive.h"

namespace plat {

// Opens an existing regular file. Anything else (directory, FIFO, socket, device) is
// refused with 5 without being opened, so nothing blocks. readOnly: the entry's DOS
// read-only attribute; a write or read-write open of such a file fails with 5.
int OpenHostFile(const std::string& path, dos::FileMode mode, bool readOnly,
                 std::unique_ptr<FileHandle>& out);

// Creates target by writing a temporary file beside it, renamed over target by a
// Close after which every write succeeded (mode: the permissions the file gets).
// dirsToForget: cached directory tables to drop once the file is in place.
int CreateHostFile(const std::string& target, mode_t mode, std::vector<std::string> dirsToForget,
                   std::unique_ptr<FileHandle>& out);

}  // namespace plat
