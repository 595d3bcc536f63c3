// Open files on host directories, as drive file handles.
#pragma once

#include "platform/dos_api/dos_result.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_api/drive.h"

namespace plat {

// Opens an existing regular file. Anything else (directory, FIFO, socket, device) is
// refused with 5 without being opened, so nothing blocks. readOnly: the entry's DOS
// read-only attribute; a write or read-write open of such a file fails with 5.
dos::Result OpenHostFile(const std::string& path, dos::FileMode mode, bool readOnly, std::unique_ptr<FileHandle>& out);

// Creates target by writing a temporary file beside it, renamed over target by a
// Close after which every write succeeded (mode: the permissions the file gets; a
// replaced file's owner and group go to its successor as far as the saver may give
// them). dirsToForget: cached directory tables to drop once the file is in place.
dos::Result CreateHostFile(const std::string& target, mode_t mode, std::vector<std::string> dirsToForget,
                           std::unique_ptr<FileHandle>& out);

// CreateHostFile for a file named by a host path (the subcommands' catalog): the new
// file keeps an old one's permissions (a new one gets 0666 less the umask). As on a
// host drive, an old file without write permission is refused with 5, and a link
// stays: the file it points at is replaced.
dos::Result ReplaceHostFile(const std::string& target, std::unique_ptr<FileHandle>& out);

// CreateHostFile for a file Dexlo names itself (a .BAK copy, a recovery file, a
// companion file) at path, whose directory's links are already followed: the new file
// is renamed over the name, so that a link someone planted there is replaced, never
// the file it points at. A regular file replaced keeps its permissions, and one
// without write permission is refused with 5, as is a directory; anything else at the
// name gives way to a file with 0666 less the umask.
dos::Result ReplaceOwnFile(const std::string& path, std::unique_ptr<FileHandle>& out);

// CreateHostFile for a file that must replace no other (recovery files of runs that
// may end together): the Close gives it the first of names that no file has (an
// atomic rename or link that fails when the name is taken), and only when all are
// taken does it replace otherwise. A new file's permissions: 0666 less the umask.
// placed, when given, gets the name the file took (it must outlive the Close).
dos::Result CreateFirstFreeHostFile(std::vector<std::string> names, const std::string& otherwise,
                                    std::unique_ptr<FileHandle>& out, std::string* placed = nullptr);

// Renames from over to (a link at to is replaced, not followed); Ok or the DOS code.
dos::Result RenameHostFile(const std::string& from, const std::string& to);
// Whether anything (a link too) has that name.
bool HostNameTaken(const std::string& path);
// Removes the name (a link itself, not its target); Ok or the DOS code.
dos::Result RemoveHostFile(const std::string& path);

// How the temporary files' names begin (then "HOST-PID-XXXXXX").
constexpr std::string_view kTempPrefix = ".dexlo-";

// Removes every temporary file still being written (the program ends after a signal,
// with saves cut short); the files they were to replace stay as they were.
void RemoveTempFiles();

}  // namespace plat
