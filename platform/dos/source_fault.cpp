/*
 * Works from the host inward: a stat of the path, then a trial open, then the image's partitions
 * or medium; the first step that fails gives the answer. A directory needs only the trial opendir.
 * What is opened on the way is released again, so the caller receives a plain value.
 */
#include "platform/dos/source_fault.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"
#include "platform/media/medium_probe.h"

namespace plat {
namespace {

SourceFault HostError(int error) { return {.kind = SourceFault::Kind::HostError, .error = error}; }

// The image's own fault, or none when it holds the medium asked for.
SourceFault ImageFault(const std::string& path, std::optional<int> partition) {
    // The host's reason first: the drive's open says only that it failed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return HostError(errno);
    ::close(fd);
    std::unique_ptr<fat::ImageIo> file;
    if (Failed(fat::OpenHostImage(path, file))) return {.kind = SourceFault::Kind::NotAMedium};
    std::shared_ptr<fat::ImageIo> image = std::move(file);
    if (partition) {
        const std::vector<int> numbers = fat::PartitionNumbers(image);
        // Matched by number, not by position: in the test's disk.img, with 4 partitions, 5 is
        // found and 3 is not.
        if (std::find(numbers.begin(), numbers.end(), *partition) == numbers.end())
            return {.kind = SourceFault::Kind::NoPartition,
                    .partition = *partition,
                    .partitions = static_cast<int>(numbers.size())};
        return {};
    }
    fat::Medium medium;
    // Other probe failures count as no fault of the path itself.
    if (fat::ProbeMedium(image, std::nullopt, medium) == dos::Result::UnknownMedia)
        return {.kind = SourceFault::Kind::NotAMedium};
    return {};
}

}  // namespace

SourceFault SourceFaultOf(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) {
        // Saved now, because the stat below may overwrite errno; "nothere.img:2" thus reports the
        // error of the path as written.
        const int error = errno;
        std::string image;
        if (std::optional<int> n = TrailingPartition(hostPath, image); n && ::stat(image.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) ? HostError(error) : ImageFault(image, n);
        return HostError(error);
    }
    if (S_ISDIR(st.st_mode)) {
        // stat succeeds without read permission on the directory itself; opendir shows whether it
        // can be listed.
        DIR* dir = ::opendir(hostPath.c_str());
        if (dir == nullptr) return HostError(errno);
        ::closedir(dir);
        return {};
    }
    return ImageFault(hostPath, std::nullopt);
}

}  // namespace plat
