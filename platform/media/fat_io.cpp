/*
 * Gives byte-range access to a disk image that lies in a host file, in memory or inside another
 * image. The functions at the end choose the kind and hand it out as an ImageIo. Every access is
 * checked against a size fixed when the image was made, so no write can make an image grow. A host
 * file is opened for reading first and for writing only when the first write comes. A stamp taken
 * at opening lets a caller ask later whether the file at that path is still the same.
 */
#include "platform/media/fat_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat::fat {
namespace {

// Owns one descriptor, with -1 for none. Copying is barred because two owners would close the same
// number twice, and by then it could belong to another file.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Gives up ownership without closing; the caller must now close the descriptor.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// Subtracts instead of adding, so a huge off cannot wrap round. With size 1024 and off 1000, 24
// bytes pass and 25 fail; off equal to size passes only for n = 0.
bool InRange(std::uint64_t off, std::size_t n, std::uint64_t size) { return off <= size && n <= size - off; }

class HostImage final : public ImageIo {
public:
    HostImage(std::string path, int fd, std::uint64_t size, bool ownerWritable)
        : path_(std::move(path)), rd_(fd), size_(size), ownerWritable_(ownerWritable) {}

    std::uint64_t Size() const override { return size_; }

    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        if (!InRange(off, n, size_)) return dos::Result::ReadFault;
        auto* p = static_cast<unsigned char*>(buf);
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped.
        // After a failure buf may be partly filled.
        while (n > 0) {
            ssize_t got = ::pread(rd_.get(), p, n, static_cast<off_t>(off));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return dos::Result::ReadError;
            if (got == 0) return dos::Result::ReadFault;  // the file shrank under us
            p += got;
            off += static_cast<std::uint64_t>(got);
            n -= static_cast<std::size_t>(got);
        }
        return dos::Result::Ok;
    }

    dos::Result WriteAt(std::uint64_t off, const void* buf, std::size_t n) override {
        if (!InRange(off, n, size_)) return dos::Result::SectorNotFound;
        // Comes before the first byte is written, so a protected or replaced file is left
        // untouched. A fault later in the loop can leave the earlier part written.
        if (dos::Result r = OpenForWrite(); Failed(r)) return r;
        auto* p = static_cast<const unsigned char*>(buf);
        while (n > 0) {
            ssize_t put = ::pwrite(wr_.get(), p, n, static_cast<off_t>(off));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno == EROFS ? dos::Result::WriteProtected : dos::Result::WriteFault;
            if (put == 0) return dos::Result::WriteFault;
            p += put;
            off += static_cast<std::uint64_t>(put);
            n -= static_cast<std::size_t>(put);
        }
        return dos::Result::Ok;
    }

private:
    // Opens the write descriptor once and keeps it. A failed try leaves wr_ empty, so the next
    // write tries again.
    dos::Result OpenForWrite() {
        if (wr_.get() >= 0) return dos::Result::Ok;
        // A diskette with its write-protect tab set: the file's write permission is off.
        if (!ownerWritable_) return dos::Result::WriteProtected;
        // O_NONBLOCK keeps the open from waiting should the path now name a pipe.
        int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return (errno == EACCES || errno == EPERM || errno == EROFS) ? dos::Result::WriteProtected
                                                                         : dos::Result::NotReady;
        }
        wr_.reset(fd);
        // Write only into the file that was read: not one put in its place since.
        struct stat a {
        }, b{};
        // Device and inode together identify a file. Both are taken from open descriptors, so a
        // rename after the check cannot redirect the writes.
        if (::fstat(rd_.get(), &a) != 0 || ::fstat(wr_.get(), &b) != 0 || a.st_dev != b.st_dev ||
            a.st_ino != b.st_ino) {
            wr_.reset(-1);
            return dos::Result::NotReady;
        }
        return dos::Result::Ok;
    }

    std::string path_;
    Fd rd_;
    Fd wr_;
    std::uint64_t size_;
    bool ownerWritable_;
};

class MemoryImage final : public ImageIo {
public:
    MemoryImage(std::vector<std::uint8_t> bytes, bool writable) : bytes_(std::move(bytes)), writable_(writable) {}

    std::uint64_t Size() const override { return bytes_.size(); }

    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        if (!InRange(off, n, bytes_.size())) return dos::Result::ReadFault;
        // An empty vector may have a null data(), which memcpy must not be given even for 0 bytes.
        if (n > 0) std::memcpy(buf, bytes_.data() + off, n);
        return dos::Result::Ok;
    }

    dos::Result WriteAt(std::uint64_t off, const void* buf, std::size_t n) override {
        // Protection is tested before the range here, while HostImage tests the range first.
        if (!writable_) return dos::Result::WriteProtected;
        if (!InRange(off, n, bytes_.size())) return dos::Result::SectorNotFound;
        if (n > 0) std::memcpy(bytes_.data() + off, buf, n);
        return dos::Result::Ok;
    }

private:
    std::vector<std::uint8_t> bytes_;
    bool writable_;
};

// A window onto another image, which it keeps alive by shared ownership. Offsets count from the
// window's start, and write protection is whatever the whole image reports.
class SliceImage final : public ImageIo {
public:
    SliceImage(std::shared_ptr<ImageIo> whole, std::uint64_t offset, std::uint64_t size)
        : whole_(std::move(whole)), offset_(offset), size_(size) {}

    std::uint64_t Size() const override { return size_; }

    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        // Checked against the slice's own size, or a read could run on into what follows it in the
        // whole image.
        if (!InRange(off, n, size_)) return dos::Result::ReadFault;
        return whole_->ReadAt(offset_ + off, buf, n);
    }

    dos::Result WriteAt(std::uint64_t off, const void* buf, std::size_t n) override {
        if (!InRange(off, n, size_)) return dos::Result::SectorNotFound;
        return whole_->WriteAt(offset_ + off, buf, n);
    }

private:
    std::shared_ptr<ImageIo> whole_;
    std::uint64_t offset_;
    std::uint64_t size_;
};

}  // namespace

dos::Result OpenHostImage(const std::string& path, std::unique_ptr<ImageIo>& out, ImageStamp* stamp) {
    int raw = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (raw < 0) return dos::Result::NotReady;
    // From here on each early return closes the descriptor, until release() hands it to the image.
    Fd fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return dos::Result::NotReady;
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) return dos::Result::NotReady;
    // Seeking to the end also gives the size of a block device, for which st_size does not.
    off_t end = ::lseek(fd.get(), 0, SEEK_END);
    if (end < 0) return dos::Result::NotReady;
    if (stamp) {
        stamp->dev = static_cast<std::uint64_t>(st.st_dev);
        stamp->ino = static_cast<std::uint64_t>(st.st_ino);
        stamp->size = static_cast<std::uint64_t>(end);
        stamp->mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp->ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    }
    // The permission bit itself counts, not whether this process could write: a file of mode 0444
    // is protected even for root.
    bool ownerWritable = (st.st_mode & S_IWUSR) != 0;
    out = std::make_unique<HostImage>(path, fd.release(), static_cast<std::uint64_t>(end), ownerWritable);
    return dos::Result::Ok;
}

namespace {

std::int64_t Nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

// Looks at the path without opening it. The inode shows a file put in its place; ctime shows a
// rewrite whose mtime was set back. A block device never counts as unchanged.
bool HostImageUnchanged(const std::string& path, const ImageStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return static_cast<std::uint64_t>(st.st_dev) == stamp.dev && static_cast<std::uint64_t>(st.st_ino) == stamp.ino &&
           static_cast<std::uint64_t>(st.st_size) == stamp.size && Nanoseconds(st.st_mtim) == stamp.mtimeNs &&
           Nanoseconds(st.st_ctim) == stamp.ctimeNs;
}

std::unique_ptr<ImageIo> MakeMemoryImage(std::vector<std::uint8_t> bytes, bool writable) {
    return std::make_unique<MemoryImage>(std::move(bytes), writable);
}

std::shared_ptr<ImageIo> MakeSliceImage(std::shared_ptr<ImageIo> whole, std::uint64_t offset, std::uint64_t size) {
    // Whatever lies past the end of whole stays outside the slice.
    std::uint64_t total = whole->Size();
    // offset is clamped first so that total - offset cannot wrap. With a total of 1000, offset 900
    // and size 200 give 100 bytes; offset 1200 gives an empty slice.
    offset = std::min(offset, total);
    size = std::min(size, total - offset);
    return std::make_shared<SliceImage>(std::move(whole), offset, size);
}

}  // namespace plat::fat
