// An open file of a disk image, read-only: its bytes lie in pieces of the image (the
// clusters of a FAT file, the extents of a CD-ROM file). Each drive kind says where
// the piece holding a position lies; reading, seeking and the size are shared.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_io.h"

namespace plat {

class ImageFile : public FileHandle {
public:
    ImageFile(std::shared_ptr<fat::ImageIo> io, std::uint64_t size) : io_(std::move(io)), size_(size) {}

    dos::Result Read(void* buf, std::uint32_t count, std::uint32_t& got) final;
    dos::Result Write(const void*, std::uint32_t) final;  // opened for reading
    dos::Result Seek(std::uint64_t pos) final {
        pos_ = pos;
        return dos::Result::Ok;
    }
    dos::Result Size(std::uint64_t& size) final {
        size = size_;
        return dos::Result::Ok;
    }
    dos::Result Close() final { return dos::Result::Ok; }

protected:
    // Where the file's byte at pos lies in the image, and how many bytes from there on
    // belong to the file without a break (pos is below the size); false when the file's
    // layout does not reach pos (a damaged image).
    virtual bool Piece(std::uint64_t pos, std::uint64_t& offset, std::uint64_t& bytes) const = 0;

private:
    std::shared_ptr<fat::ImageIo> io_;
    std::uint64_t size_;
    std::uint64_t pos_ = 0;
};

}  // namespace plat
