#include "platform/host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/base/ascii_case.h"
#include "platform/host/process_identity.h"
#include "platform/terminal/signals.h"

namespace plat {
namespace {

// Twenty looks with a pause before all but the first: Holder gives up after about 95 ms.
constexpr int kHolderLooks = 20;
constexpr useconds_t kHolderPauseUs = 5000;
// How often a wait looks again whether the lock is free.
constexpr useconds_t kWaitPauseUs = 20000;

// The one slot that SetFlockForTests fills and CallFlock reads; null means the system's flock.
FlockCall& FlockBackEnd() {
    static FlockCall call = nullptr;
    return call;
}

int CallFlock(int fd, int operation) {
    FlockCall call = FlockBackEnd();
    return call != nullptr ? call(fd, operation) : flock(fd, operation);
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Lower case when text has lower-case letters and no capitals.
bool LowerCaseIn(std::string_view text) {
    bool lower = false;
    for (char c : text) {
        if (IsUpper(c)) return false;
        lower = lower || IsLower(c);
    }
    return lower;
}

bool IsLckExtension(std::string_view ext) { return SameIgnoringAsciiCase(ext, ".LCK"); }

}  // namespace

std::string LockFileName(const std::string& catalogPath) {
    const std::size_t slash = catalogPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = catalogPath.rfind('.');
    // A dot before the last slash belongs to a directory: in "/d.x/work" the dot is at 2 and the
    // name starts at 5, so there is no extension.
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    const std::string_view path(catalogPath);
    const std::string_view stem = hasExtension ? path.substr(0, dot) : path;
    const std::string_view extension = hasExtension ? path.substr(dot) : std::string_view();
    // The extension alone sets the case when there is one: "work.1" has no letters in it and so
    // gets ".LCK", while "work" gets ".lck".
    const bool lower = LowerCaseIn(hasExtension ? extension : path.substr(nameStart));
    std::string lock = IsLckExtension(extension) ? ".LK1" : ".LCK";
    if (lower)
        for (char& c : lock)
            if (IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
    return std::string(stem) + lock;
}

std::string FollowLinks(const std::string& path) {
    // Given a null buffer, realpath allocates the result, which must be freed here. It fails for a
    // file that does not exist yet, and then the directory is resolved alone.
    if (char* real = realpath(path.c_str(), nullptr)) {
        std::string whole(real);
        std::free(real);
        return whole;
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (char* real = realpath(dir.c_str(), nullptr)) {
        std::string whole(real);
        std::free(real);
        // A root directory is dropped before the slash is added, so that the result is "/NAME" and
        // not "//NAME".
        return (whole == "/" ? "" : whole) + "/" + name;
    }
    return path;
}

std::optional<LockHolder> ParseLockHolder(const std::string& text) {
    std::istringstream in(text);
    LockHolder h;
    if (!(in >> h.pid >> h.host) || h.pid <= 0) return std::nullopt;
    // The program is the rest of the line, since it may hold spaces ("dexlo add"). With "42 box"
    // nothing is left to read, program stays empty and the text is refused below.
    std::getline(in >> std::ws, h.program);
    while (!h.program.empty() && (h.program.back() == '\n' || h.program.back() == '\r' || h.program.back() == ' '))
        h.program.pop_back();
    if (h.program.empty()) return std::nullopt;
    return h;
}

FileLock::FileLock(std::string lockPath, std::string program)
    : path_(std::move(lockPath)), program_(std::move(program)) {}

FileLock::~FileLock() {
    Release();
    if (fd_ >= 0) close(fd_);
}

LockState FileLock::Try() { return Take(false); }
LockState FileLock::Wait() { return Take(true); }

// Opens the lock file without following a link or waiting on a FIFO: its fd, or -1
// with problem_ saying why it cannot serve as a lock (left empty when none can be made
// there, as in a read-only directory: the write itself will say why).
int FileLock::Open() {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    // Another user's lock file may be one this user can only read: flock still works.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path_.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return -1;
        problem_ = error == ELOOP    ? "it is a symbolic link"
                   : error == EISDIR ? "it is a directory"
                                     : std::strerror(error);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem_ = S_ISDIR(st.st_mode) ? "it is a directory" : "not a regular file";
        close(fd);
        return -1;
    }
    // The holder's name is not written into a file that has other names as well.
    nameable_ = st.st_nlink == 1;
    return fd;
}

LockState FileLock::Take(bool wait) {
    if (held_) return LockState::Held;
    if (fd_ < 0) {
        problem_.clear();
        fd_ = Open();
        if (fd_ < 0) return problem_.empty() ? LockState::NoFile : LockState::Unusable;
    }
    // A wait polls, so that a signal's stop request ends it: the signal handlers
    // restart a blocking flock, which would never see one.
    for (;;) {
        if (CallFlock(fd_, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return LockState::NoLocks;  // ENOLCK, EOPNOTSUPP and the like
        if (!wait || StopRequested()) return LockState::Busy;
        usleep(kWaitPauseUs);
    }
    held_ = true;
    const std::string text = std::to_string(ProcessId()) + " " + HostName() + " " + program_ + "\n";
    if (nameable_ && ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] ssize_t n = pwrite(fd_, text.data(), text.size(), 0);
    }
    return LockState::Held;
}

std::optional<LockHolder> FileLock::Holder() const {
    if (fd_ < 0) return std::nullopt;
    // A holder that has just taken the lock may not have written its name yet.
    for (int look = 0; look < kHolderLooks; ++look) {
        if (look > 0) usleep(kHolderPauseUs);
        char buf[512];
        // An empty file or a failed read leads to another look; text that is there but malformed
        // ends the search at once with nothing. pread ignores the file position, so repeated looks
        // all start at the beginning.
        ssize_t n = pread(fd_, buf, sizeof buf - 1, 0);
        if (n > 0) return ParseLockHolder(std::string(buf, static_cast<std::size_t>(n)));
    }
    return std::nullopt;
}

// Does nothing unless this object holds the lock. The descriptor stays open, so Try or Wait can
// take the lock again.
void FileLock::Release() {
    if (!held_) return;
    held_ = false;
    CallFlock(fd_, LOCK_UN);
}

void SetFlockForTests(FlockCall call) { FlockBackEnd() = call; }

}  // namespace plat
