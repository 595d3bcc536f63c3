// The bytes of an archive member decompressed to be read as an image or an archive:
// the first kNestMemoryBytes in memory, the rest in a temp file in $TMPDIR that is
// removed as soon as it is made, so it never outlives the process. Read as a disk
// image it is read-only. This memory is not the DOS heap's: the catalog never holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/nest_limits.h"
#include "platform/media/fat_io.h"

namespace plat {

class MemberBuffer final : public fat::ImageIo {
public:
    explicit MemberBuffer(std::uint64_t memoryBytes = kNestMemoryBytes) : memoryBytes_(memoryBytes) {}
    ~MemberBuffer() override;
    MemberBuffer(const MemberBuffer&) = delete;
    MemberBuffer& operator=(const MemberBuffer&) = delete;

    // False when the temp file cannot be made or written (the bytes so far stay).
    bool Append(const void* bytes, std::size_t n);
    // True once part of it lies in the temp file.
    bool Spilled() const { return fd_ >= 0; }
    // The errno of the temp file's failure (made or written); 0 while there is none.
    int TempError() const { return tempError_; }

    std::uint64_t Size() const override { return memory_.size() + fileBytes_; }
    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override;
    dos::Result WriteAt(std::uint64_t off, const void* buf, std::size_t n) override;

private:
    bool OpenTempFile();

    std::uint64_t memoryBytes_;
    std::vector<std::uint8_t> memory_;
    int fd_ = -1;
    std::uint64_t fileBytes_ = 0;
    int tempError_ = 0;
};

}  // namespace plat
