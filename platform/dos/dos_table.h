// The drive table behind platform/dos_api/dos.h, shared by the DOS layer's own files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_api/dos.h"
#include "platform/dos_api/drive.h"

namespace plat::dos {

struct DriveSlot {
    // nullptr: not mounted. Shared with the directories held on it (platform/dos_api/dos_dir.h).
    std::shared_ptr<Drive> drive;
    std::string hostPath;
    DirPath cwd;  // the drive's current directory
};

// Slot of drive 0 = A: ... 25 = Z:.
DriveSlot& Slot(int index);
int CurrentIndex();
void SetCurrentIndex(int index);

// A DOS path split up: the drive ("A:" or the current one), from the root or from
// the drive's current directory, and the parts as given.
struct DosPath {
    int drive = 0;
    bool absolute = false;
    std::vector<std::string_view> parts;
};
// Ok; 3 when the text is too long, 15 when it names a letter outside A to Z.
Result SplitDosPath(std::string_view text, DosPath& out);

// Follows parts (with "." and ".." never going above the root) from start; every
// part must be a directory that may be entered. The caller has asked d.Ready() in
// this call. Ok, 3 (missing or not a directory), 5 (a directory that cannot be
// entered), 157 and the other disk errors.
Result WalkDirs(Drive& d, DirPath start, const std::vector<std::string_view>& parts, DirPath& out);

// A path split into its drive (mounted and ready) and directory, and the last part
// as a name. Ok, 3, 5, 15, 152, 157 and the other disk errors.
struct ResolvedName {
    int drive = 0;
    Drive* d = nullptr;
    DirPath dir;
    std::string_view name;
};
Result ResolveName(std::string_view text, ResolvedName& out);
// The same inside one drive: text (no letter) taken from the directory start, or from
// the root when it begins with a separator; the caller has asked d.Ready().
Result ResolveIn(Drive& d, const DirPath& start, std::string_view text, DirPath& dir, std::string_view& name);

// FindFirst of the entries of dir that name (wildcards allowed; "" for all) matches.
Result FindIn(Drive& d, const DirPath& dir, std::string_view name, std::uint8_t attr, SearchRec& rec);
// UnreadableDirectory for the entry name of dir.
bool UnreadableIn(Drive& d, const DirPath& dir, std::string_view name);
// Opens (or creates) the file name of dir.
Result OpenIn(Drive& d, const DirPath& dir, std::string_view name, bool create, FileMode mode,
              std::unique_ptr<FileHandle>& out);

// Opens (or creates, replacing safely) the file a DOS path names.
Result OpenOnDrive(std::string_view name, bool create, FileMode mode, std::unique_ptr<FileHandle>& out);

// "\A\B" for a directory path.
std::string DirText(const DirPath& dir);

}  // namespace plat::dos
