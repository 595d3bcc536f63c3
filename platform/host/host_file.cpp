#include "platform/host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>

#include "platform/host/host_dir_table.h"
#include "platform/host/host_errors.h"
#include "platform/host/stale_temps.h"

namespace plat {
namespace {

// The temporary files written and not yet renamed or removed.
std::set<std::string>& LiveTemps() {
    static std::set<std::string> temps;
    return temps;
}

// Who the replaced file belonged to, given to its successor.
struct Ownership {
    uid_t uid = 0;
    gid_t gid = 0;
};

class HostFile final : public FileHandle {
public:
    explicit HostFile(int fd) : fd_(fd) {}
    HostFile(int fd, std::string temp, std::string target, mode_t mode, std::optional<Ownership> owner,
             std::vector<std::string> forget)
        : fd_(fd),
          created_(true),
          temp_(std::move(temp)),
          target_(std::move(target)),
          mode_(mode),
          owner_(owner),
          forget_(std::move(forget)) {
        LiveTemps().insert(temp_);
    }
    ~HostFile() override {
        if (fd_ >= 0) close(fd_);
        if (created_ && !failed_ && !committed_) RemoveTemp();
    }

    dos::Result Read(void* buf, std::uint32_t count, std::uint32_t& got) override {
        got = 0;
        auto* p = static_cast<char*>(buf);
        while (got < count) {
            ssize_t n = read(fd_, p + got, count - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return DosCodeFromErrno(errno, HostOp::Read);
            if (n == 0) break;
            got += static_cast<std::uint32_t>(n);
        }
        return dos::Result::Ok;
    }

    dos::Result Write(const void* buf, std::uint32_t count) override {
        if (failed_) return failCode_;
        auto* p = static_cast<const char*>(buf);
        std::uint32_t done = 0;
        while (done < count) {
            ssize_t n = write(fd_, p + done, count - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Fail(n < 0 ? DosCodeFromErrno(errno, HostOp::Write) : dos::Result::WriteError);
            done += static_cast<std::uint32_t>(n);
        }
        return dos::Result::Ok;
    }

    dos::Result Seek(std::uint64_t pos) override {
        if (pos > std::uint64_t(INT64_MAX) || lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0)
            return dos::Result::SeekError;
        return dos::Result::Ok;
    }

    dos::Result Size(std::uint64_t& size) override {
        struct stat st {};
        if (fstat(fd_, &st) != 0) return DosCodeFromErrno(errno, HostOp::Read);
        size = static_cast<std::uint64_t>(st.st_size);
        return dos::Result::Ok;
    }

    dos::Result Close() override {
        if (fd_ < 0) return dos::Result::Ok;
        if (!created_ || failed_) {
            close(fd_);
            fd_ = -1;
            return dos::Result::Ok;
        }
        // Everything written: the old file's owner and mode, made durable, then put in
        // place of the old file.
        KeepOwnerAndMode();
        if (fsync(fd_) != 0 && errno != EINVAL) {
            dos::Result code = Fail(DosCodeFromErrno(errno, HostOp::Write));
            close(fd_);
            fd_ = -1;
            return code;
        }
        int rc = close(fd_);
        fd_ = -1;
        if (rc != 0) return Fail(DosCodeFromErrno(errno, HostOp::Write));
        if (dos::Result code = PutInPlace(); Failed(code)) return Fail(code);
        committed_ = true;
        LiveTemps().erase(temp_);
        for (const std::string& d : forget_) DirCache().Invalidate(d);
        return dos::Result::Ok;
    }

    // Names the file takes only when no file has them, in order, before target_; placed
    // gets the one it took.
    void TakeFirstFreeOf(std::vector<std::string> names, std::string* placed) {
        freeNames_ = std::move(names);
        placed_ = placed;
    }

private:
    // The temporary file under its own name: the first free one of freeNames_, else
    // target_, which it replaces.
    dos::Result PutInPlace() {
        auto took = [&](const std::string& name) {
            if (placed_ != nullptr) *placed_ = name;
            return dos::Result::Ok;
        };
        for (const std::string& name : freeNames_) {
            if (renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return took(name);
            if (errno == EEXIST) continue;
            // A file system without that rename: a hard link is refused as well when
            // the name is taken.
            if (link(temp_.c_str(), name.c_str()) == 0) {
                unlink(temp_.c_str());
                return took(name);
            }
            if (errno != EEXIST) break;  // no links either: the plain replace of target_
        }
        if (rename(temp_.c_str(), target_.c_str()) != 0) return DosCodeFromErrno(errno, HostOp::Open);
        return took(target_);
    }

    // A failed write: the old file stays as it was and the temporary one goes at once.
    dos::Result Fail(dos::Result code) {
        if (created_ && !failed_) RemoveTemp();
        failed_ = true;
        failCode_ = code;
        return code;
    }

    void RemoveTemp() {
        unlink(temp_.c_str());
        LiveTemps().erase(temp_);
    }

    // The temporary file is the saver's; a replaced file keeps its owner and group
    // where the saver may give them (root may; others keep at most the group). A
    // set-user or set-group bit is kept only with the owner or group it belongs to.
    void KeepOwnerAndMode() {
        mode_t mode = mode_;
        if (owner_) {
            if (fchown(fd_, owner_->uid, owner_->gid) != 0) {
                mode &= ~mode_t{S_ISUID};
                if (fchown(fd_, static_cast<uid_t>(-1), owner_->gid) != 0) mode &= ~mode_t{S_ISGID};
            }
        }
        fchmod(fd_, mode);
    }

    int fd_ = -1;
    bool created_ = false;
    bool failed_ = false;
    bool committed_ = false;
    dos::Result failCode_ = dos::Result::Ok;
    std::string temp_, target_;
    mode_t mode_ = 0644;
    std::optional<Ownership> owner_;  // set when a file is replaced
    std::vector<std::string> forget_;
    std::vector<std::string> freeNames_;
    std::string* placed_ = nullptr;
};

std::string DirOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

dos::Result OpenHostFile(const std::string& path, dos::FileMode mode, bool readOnly, std::unique_ptr<FileHandle>& out) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // A link that loops is listed as a file that cannot be opened.
        return errno == ELOOP ? dos::Result::AccessDenied : DosCodeFromErrno(errno, HostOp::Open);
    }
    if (!S_ISREG(st.st_mode)) return dos::Result::AccessDenied;
    if (readOnly && mode != dos::FileMode::Read) return dos::Result::AccessDenied;
    int flags = mode == dos::FileMode::Read ? O_RDONLY : mode == dos::FileMode::Write ? O_WRONLY : O_RDWR;
    // Non-blocking in case the name was replaced by a FIFO since the check above.
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return DosCodeFromErrno(errno, mode == dos::FileMode::Read ? HostOp::Open : HostOp::Write);
    struct stat now {};
    if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        close(fd);
        return dos::Result::AccessDenied;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out = std::make_unique<HostFile>(fd);
    return dos::Result::Ok;
}

dos::Result CreateHostFile(const std::string& target, mode_t mode, std::vector<std::string> dirsToForget,
                           std::unique_ptr<FileHandle>& out) {
    std::optional<Ownership> owner;
    struct stat old {};
    // The name's own file: a link there is replaced, so its target's owner is no concern.
    if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) owner = Ownership{old.st_uid, old.st_gid};
    const std::string dir = DirOf(target);
    RemoveStaleTemps(dir, static_cast<std::int64_t>(time(nullptr)));
    std::string temp = dir + "/" + TempNamePrefix() + "XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return DosCodeFromErrno(errno, HostOp::Write);
    out = std::make_unique<HostFile>(fd, std::move(temp), target, mode, owner, std::move(dirsToForget));
    return dos::Result::Ok;
}

dos::Result ReplaceHostFile(const std::string& target, std::unique_ptr<FileHandle>& out) {
    mode_t mask = umask(022);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    std::string path = target;
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        // As on a host drive: a file without write permission (even for root) or
        // anything but a regular file is refused, and through a link the file it
        // points at is replaced while the link stays.
        if (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0) return dos::Result::AccessDenied;
        mode = old.st_mode & 07777;
        if (char* real = realpath(target.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    return CreateHostFile(path, mode, {}, out);
}

dos::Result ReplaceOwnFile(const std::string& path, std::unique_ptr<FileHandle>& out) {
    mode_t mask = umask(022);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat old {};
    if (lstat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return dos::Result::AccessDenied;
        if (S_ISREG(old.st_mode)) {
            if ((old.st_mode & S_IWUSR) == 0) return dos::Result::AccessDenied;
            mode = old.st_mode & 07777;
        }
    }
    return CreateHostFile(path, mode, {DirOf(path)}, out);
}

dos::Result CreateFirstFreeHostFile(std::vector<std::string> names, const std::string& otherwise,
                                    std::unique_ptr<FileHandle>& out, std::string* placed) {
    mode_t mask = umask(022);
    umask(mask);
    std::unique_ptr<FileHandle> file;
    if (dos::Result code = CreateHostFile(otherwise, 0666 & ~mask, {DirOf(otherwise)}, file); Failed(code)) return code;
    static_cast<HostFile&>(*file).TakeFirstFreeOf(std::move(names), placed);
    out = std::move(file);
    return dos::Result::Ok;
}

dos::Result RenameHostFile(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0) return DosCodeFromErrno(errno, HostOp::Write);
    DirCache().Invalidate(DirOf(to));
    return dos::Result::Ok;
}

bool HostNameTaken(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

dos::Result RemoveHostFile(const std::string& path) {
    if (unlink(path.c_str()) != 0) return DosCodeFromErrno(errno, HostOp::Write);
    DirCache().Invalidate(DirOf(path));
    return dos::Result::Ok;
}

void RemoveTempFiles() {
    for (const std::string& temp : LiveTemps()) unlink(temp.c_str());
    LiveTemps().clear();
}

}  // namespace plat
