// How long work (the directory scan, archive listing, the catalog file's read and write)
// reports to its caller: often enough that the caller can keep the memory indicator and
// the screen current, without the work knowing about either.
#pragma once

#include <string_view>

class Progress {
public:
    virtual ~Progress() = default;
    // Work was done since the last step (a node made, a line read or written, or a
    // batch of them: the catalog file steps every few thousand nodes).
    virtual void Step() {}
    // The directory or archive now being read (the reading box's "Directory:" line).
    virtual void Directory(std::string_view path) { (void)path; }
    // Asked at every node of the catalog file's read and write: true has the work stop
    // there, leaving what it made unfinished (a read not usable, a write not closed).
    virtual bool Stopped() { return false; }
};

// Reports nothing: tests, fuzzers and work without a screen.
inline Progress& NoProgress() {
    static Progress none;
    return none;
}
