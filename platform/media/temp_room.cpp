/*
 * Tells whether a copy of a given size fits in the temporary directory, measuring the free space
 * on each call unless SetFixedTempSpace has stored a figure to use instead.
 */
#include "platform/media/temp_room.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {
namespace {

std::optional<std::uint64_t>& FixedSpace() {
    static std::optional<std::uint64_t> fixed;
    return fixed;
}

}  // namespace

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

int TempRoomFor(std::uint64_t bytes) {
    const std::string dir = TempDirectory();
    // Tested before the space, so a missing or unwritable directory gives its own errno even while
    // the space is fixed.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return errno;
    std::uint64_t free = 0;
    if (FixedSpace()) {
        free = *FixedSpace();
    } else {
        struct statvfs fs {};
        if (::statvfs(dir.c_str(), &fs) != 0) return errno;
        free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    }
    return free < bytes ? ENOSPC : 0;
}

void SetFixedTempSpace(std::optional<std::uint64_t> bytes) { FixedSpace() = bytes; }

}  // namespace plat
