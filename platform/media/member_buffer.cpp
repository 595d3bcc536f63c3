/*
 * Collects bytes by appending and reads them back at any offset, as one run split between memory
 * and a temp file. Append fills memory up to the bound and opens the file at the first byte beyond
 * it. ReadAt relies on memory holding the start of the run and the file all that follows.
 */
#include "platform/media/member_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/media/temp_room.h"

namespace plat {

MemberBuffer::~MemberBuffer() {
    if (fd_ >= 0) close(fd_);
}

bool MemberBuffer::OpenTempFile() {
    std::string path = TempDirectory() + "/dexlo-member-XXXXXX";
    fd_ = mkostemp(path.data(), O_CLOEXEC);
    if (fd_ < 0) {
        tempError_ = errno;
        return false;
    }
    // The open descriptor keeps the nameless file alive until the destructor closes it. mkostemp
    // has written the real name over the X's in path.
    unlink(path.c_str());
    return true;
}

bool MemberBuffer::Append(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (fd_ < 0 && memory_.size() < memoryBytes_) {
        const std::size_t room = static_cast<std::size_t>(memoryBytes_ - memory_.size());
        const std::size_t take = std::min(room, n);
        memory_.insert(memory_.end(), p, p + take);
        p += take;
        n -= take;
    }
    if (n == 0) return true;
    if (fd_ < 0 && !OpenTempFile()) return false;
    while (n > 0) {
        const ssize_t w = pwrite(fd_, p, n, static_cast<off_t>(fileBytes_));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk.
            tempError_ = w < 0 ? errno : ENOSPC;
            return false;
        }
        const auto written = static_cast<std::size_t>(w);
        fileBytes_ += written;
        p += written;
        n -= written;
    }
    return true;
}

dos::Result MemberBuffer::ReadAt(std::uint64_t off, void* buf, std::size_t n) {
    // Compared by subtraction, as off + n could wrap.
    if (off > Size() || n > Size() - off) return dos::Result::ReadFault;
    auto* out = static_cast<std::uint8_t*>(buf);
    if (off < memory_.size()) {
        const std::size_t take = std::min(n, static_cast<std::size_t>(memory_.size() - off));
        std::memcpy(out, memory_.data() + off, take);
        out += take;
        off += take;
        n -= take;
    }
    // With 4096 bytes in memory, 3000 read from 3000 take 1096 there, and the other 1904 come from
    // file offset 0.
    std::uint64_t fileOff = off - memory_.size();
    while (n > 0) {
        const ssize_t r = pread(fd_, out, n, static_cast<off_t>(fileOff));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return dos::Result::ReadError;
        const auto got = static_cast<std::size_t>(r);
        out += got;
        fileOff += got;
        n -= got;
    }
    return dos::Result::Ok;
}

dos::Result MemberBuffer::WriteAt(std::uint64_t, const void*, std::size_t) { return dos::Result::WriteProtected; }

}  // namespace plat
