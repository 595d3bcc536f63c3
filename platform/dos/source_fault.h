// Why a source path gives no volume at all, in terms the caller can name: the host's
// own error for the path, a file that holds no medium, or a partition asked for that
// the image does not have. Asked once a drive over the path is found not ready, so a
// source that reads costs nothing more.
#pragma once

#include <string>

namespace plat {

struct SourceFault {
    enum class Kind {
        None,         // the path itself is sound: what failed lies inside it
        HostError,    // error: the errno of its stat or open (ENOENT, EACCES, ENOTDIR...)
        NotAMedium,   // a file that is no disk image (nor, for the caller, an archive)
        NoPartition,  // partition is not among the image's partitions, of which it has partitions
    };
    Kind kind = Kind::None;
    int error = 0;
    int partition = 0;
    int partitions = 0;
    bool operator==(const SourceFault&) const = default;
};

// hostPath as a drive takes it: a directory, an image file, or "disk.img:N" for
// partition N when no file has that name.
SourceFault SourceFaultOf(const std::string& hostPath);

}  // namespace plat
