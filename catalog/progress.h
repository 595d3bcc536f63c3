// How long work (the directory scan, archive listing, the catalog file's read and write)
// reports to its caller: often enough that the caller can keep the memory indicator and
// the screen current, and what went wrong, without the work knowing about either.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>

#include "platform/dos_api/dos.h"

class Progress {
public:
    virtual ~Progress() = default;
    // Work was done since the last step (a node made, a line read or written, or a
    // batch of them: the catalog file steps every few thousand nodes).
    virtual void Step() {}
    // The directory or archive now being read (the reading box's "Directory:" line).
    virtual void Directory(std::string_view path) { (void)path; }
    // Asked at every node of the catalog file's read and write, and in a volume's read
    // between directory entries, between archive members and after each MiB a member
    // is decompressed: true has the work stop there, leaving what it made unfinished
    // (a read not usable, a write not closed), and it says nothing more. Once true it
    // stays true. A caller may also serve the request here itself and answer false.
    virtual bool Stopped() { return false; }

    // Notices: the work tells them instead of showing them, and goes on or stops as
    // it says. The abort notice (an archive not catalogued, directories too deep):
    virtual void Notice(std::string_view text) { (void)text; }
    // Memory ran out; the work stops. The message, or (archive listing, whose members
    // so far stay) the abort notice of it.
    virtual void NoMemory() {}
    virtual void NoMemoryNotice() {}
    // A DOS error stopped a part of the work (a damaged directory, a drive that cannot
    // be read); the caller shows it (CheckIo) or lets it pass.
    virtual void DiskError(plat::dos::Result result) { (void)result; }
    // The same, where the drive told which sector could not be read (an image's).
    virtual void DiskErrorAt(plat::dos::Result result, std::uint64_t sector) {
        (void)sector;
        DiskError(result);
    }
    // A part of the volume was lost to damage or could not be entered (what says
    // which and why); the rest is read. The screen shows it as a notice.
    virtual void ReadInPart(std::string_view what) { Notice(what); }
    // The archive member at path (below the volume's root, "X.ZIP\BIG.IMG") was not
    // entered: its temporary copy has no room in dir, error (an errno) says why. It
    // stays a plain entry.
    virtual void NoTempRoom(std::string_view path, std::string_view dir, int error) {
        (void)dir;
        (void)error;
        ReadInPart(std::string(path) + " not entered: no room in TMPDIR");
    }
    // An archive's name on something that is no file (a FIFO, socket or device): true
    // when the caller has said so itself; false gives the archive's usual notices.
    virtual bool NotARegularFile(std::string_view name) {
        (void)name;
        return false;
    }
    // count directories of a host tree could not be read (no permission), first the
    // DOS path of the first met ("A:\LOCKED"): a notice, the place as the caller names it.
    virtual void UnreadableDirectories(std::int64_t count, std::string_view first) {
        Notice(std::to_string(count) + " directories could not be read, first: " + std::string(first));
    }
};

// Reports nothing: tests, fuzzers and work without a screen.
inline Progress NoProgress() { return {}; }
