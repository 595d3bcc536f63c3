/*
 * Puts a read together from the image pieces that Piece reports in turn, and refuses writes.
 */
#include "platform/media/image_file.h"

#include <algorithm>

#include "platform/dos_api/dos.h"

namespace plat {

dos::Result ImageFile::Read(void* buf, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    auto* p = static_cast<std::uint8_t*>(buf);
    // At or past the end, left is 0 and the read gives Ok with got 0; at 500 of 1000 bytes, a
    // count of 600 becomes 500.
    std::uint64_t left = pos_ < size_ ? std::min<std::uint64_t>(count, size_ - pos_) : 0;
    while (left > 0) {
        std::uint64_t offset = 0, bytes = 0;
        if (!Piece(pos_, offset, bytes) || bytes == 0) return dos::Result::ReadError;
        const std::uint64_t n = std::min(left, bytes);
        if (dos::Result r = io_->ReadAt(offset, p, static_cast<std::size_t>(n)); Failed(r)) return r;
        p += n;
        // Moved on piece by piece, so pos_ and got still count what was read before a failure.
        pos_ += n;
        left -= n;
        got += static_cast<std::uint32_t>(n);
    }
    return dos::Result::Ok;
}

dos::Result ImageFile::Write(const void*, std::uint32_t) { return dos::Result::AccessDenied; }

}  // namespace plat
