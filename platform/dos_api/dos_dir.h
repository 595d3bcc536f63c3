// A directory of a drive, held by whoever reads it: the scan, the archive readers and
// the nest of entered images read a volume through one, so that reading it needs
// neither the current drive nor its current directory and changes neither. Two
// volumes read one after the other leave each other as they were.
//
// Each call asks the drive afresh (a missing directory gives 3 at its next use) and
// returns its result as the DOS call of the same name would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/pstring.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/dos_api/drive.h"

namespace plat::dos {

class Dir {
public:
    Dir() = default;  // no directory: every call gives 15

    // The root of a medium entered from inside a volume (an image file or member): a
    // drive without a letter.
    static Dir OfMedium(std::shared_ptr<Drive> medium);

    // The subdirectory name, as ChDir(name) would find it: 3 (missing, not a
    // directory, a path longer than 78 characters), 5 (a link, a pseudo file system,
    // no permission), 152, 157 and the other disk errors.
    Result Enter(std::string_view name, Dir& out) const;
    // FindFirst with pattern ("*.*", "SUB\*.ZIP") taken from this directory.
    Result FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec) const;
    // Opens a file named from this directory.
    Result Open(std::string_view name, FileMode mode, std::unique_ptr<FileHandle>& out) const;
    // After Enter(name) failed: true when name is a real directory of a host drive
    // that the user may not read or enter (see UnreadableDirectory).
    bool Unreadable(std::string_view name) const;

    // What tells it from every other directory of its drive (dos::DirIdentity); none
    // when the drive cannot tell.
    std::optional<DirIdentity> Identity() const;

    // The label of its drive's disk (found false when it has none) and the figures of
    // its free space, as the label search and AH=36h give them for a lettered drive.
    Result DiskLabel(Str11& label, bool& found) const;
    Result DiskFree(DiskFreeInfo& info) const;
    // Writes the label of its drive's disk (11 characters, blank padded), as the label
    // create and rename do: 150 for a disk that cannot be written, 5 for a drive
    // without labels, 158 for a disk smaller than its volume.
    Result SetDiskLabel(std::string_view label11) const;

    // "A:\" or "A:\DIR\SUB" ("?:" for a medium without a letter).
    std::string Text() const;
    // The length of the directory path without its letter ("\DIR\SUB" is 8; 0 at the root).
    std::size_t PathLength() const;

private:
    friend Result OpenDir(std::string_view path, Dir& out);
    Dir(std::shared_ptr<Drive> drive, DirPath path, char letter)
        : drive_(std::move(drive)), path_(std::move(path)), letter_(letter) {}

    std::shared_ptr<Drive> drive_;
    DirPath path_;
    char letter_ = 0;
};

// The directory a DOS path names ("A:\", "B:SUB", "\DIR", ".."; "" is the current
// directory of the current drive), found as ChDir finds it but changing nothing.
// Results as ChDir's: 3, 5, 15, 152, 157.
Result OpenDir(std::string_view path, Dir& out);

}  // namespace plat::dos
