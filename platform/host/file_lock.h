// The lock file beside a catalog: whoever writes the catalog holds it (flock,
// exclusive) from the check of the file to the end of the write, and it names its
// holder, "PID HOST PROGRAM". It is never removed, so that a waiter never locks a
// file another writer has already unlinked. A lock on the catalog itself would not
// do: the safe replace renames a new file over it.
#pragma once

#include <optional>
#include <string>

namespace plat {

// The lock file of a catalog's host file (its links already followed): the same
// directory and name with the extension (from the last dot; appended when there is
// none) replaced by .LCK, lower-case when the extension it replaces (else the name)
// has lower-case letters and no capitals; a catalog whose own extension is .LCK uses
// .LK1.
std::string LockFileName(const std::string& catalogPath);

// The host path after its symbolic links are followed; for a file that is not there
// yet, its directory's links are followed.
std::string FollowLinks(const std::string& path);

// Who holds a lock, as its file says.
struct LockHolder {
    long pid = 0;
    std::string host;
    std::string program;  // "dexlo" or "dexlo add"
    bool operator==(const LockHolder&) const = default;
};
// "PID HOST PROGRAM" read back; nothing when the text is not of that form.
std::optional<LockHolder> ParseLockHolder(const std::string& text);

enum class LockState {
    Held,      // this run holds it
    Busy,      // another holds it
    NoLocks,   // the file system gives no locks
    NoFile,    // no lock file can be made there (a read-only directory): the write will say why
    Unusable,  // something that cannot be a lock stands at its name (see Problem): no write
};

// One catalog's lock, released by Release or by destruction.
class FileLock {
public:
    FileLock(std::string lockPath, std::string program);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock if it is free.
    LockState Try();
    // Waits until the lock is free and takes it; Busy when a signal asked the program
    // to stop while it waited.
    LockState Wait();
    // Who holds it now (while Try says Busy); nothing when its file does not say.
    std::optional<LockHolder> Holder() const;
    void Release();
    // Why the lock file is Unusable: "it is a directory", "it is a symbolic link", "not
    // a regular file" or the system's text.
    const std::string& Problem() const { return problem_; }
    const std::string& Path() const { return path_; }

private:
    LockState Take(bool wait);
    int Open();

    std::string path_, program_, problem_;
    int fd_ = -1;
    bool held_ = false;
    bool nameable_ = false;
};

// For tests of file systems without locks: flock replaced (nullptr: the real one).
using FlockCall = int (*)(int fd, int operation);
void SetFlockForTests(FlockCall call);

}  // namespace plat
