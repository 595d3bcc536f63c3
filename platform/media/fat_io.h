// Byte access to a disk image: the host file behind an image drive, a buffer in
// memory (a decoded ImageDisk file, the fuzzers and tests), or a window of another
// image (a partition). Every call returns a DOS result (platform/dos_api/dos_result.h);
// the image readers give ReadError for a damaged chain or directory, UnknownMedia for
// no usable boot sector, disc or partition, SectorNotFound for a sector or cluster
// outside the volume, NotReady for an image missing or that cannot be opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_api/dos_result.h"

namespace plat::fat {

class ImageIo {
public:
    virtual ~ImageIo() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly n bytes at off: Ok, 161 when they are not all inside the image (a
    // short read), 100 on a host read error, 154 or 158 for a sector an ImageDisk file
    // recorded as bad or did not record.
    virtual dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) = 0;
    // Writes exactly n bytes at off: Ok, 150 when the image cannot be written, 158
    // outside the image, 160 on a host write error.
    virtual dos::Result WriteAt(std::uint64_t off, const void* buf, std::size_t n) = 0;
};

// What identifies one state of a host image file: a change of any field means the
// disk was changed (or written) and cached tables must be read again.
struct ImageStamp {
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const ImageStamp&) const = default;
};

// Opens an image file for reading: a regular file or a block device. Never blocks
// on a FIFO. Ok, or 152 when it is missing, unreadable or of another kind. The file
// is opened for writing only when a write comes, and a file whose owner write
// permission is off counts as write-protected even for root.
dos::Result OpenHostImage(const std::string& path, std::unique_ptr<ImageIo>& out, ImageStamp* stamp = nullptr);

// Whether path is a regular file that still has stamp, asked with one stat (a block
// device's size takes an open, so it is never taken as unchanged here).
bool HostImageUnchanged(const std::string& path, const ImageStamp& stamp);

// An image held in memory; writes change the buffer unless it is read-only.
std::unique_ptr<ImageIo> MakeMemoryImage(std::vector<std::uint8_t> bytes, bool writable);

// The size bytes of whole from offset on, as an image of its own (a partition, a disk
// image without its trailer). Offsets past its end read as past the end of an image.
std::shared_ptr<ImageIo> MakeSliceImage(std::shared_ptr<ImageIo> whole, std::uint64_t offset, std::uint64_t size);

}  // namespace plat::fat
