// DOS services over Linux: drives A to Z, current drive and directories, directory
// search, volume labels through extended FCBs, and free space. Files are in
// platform/dos_api/dos_file.h; the drives themselves (host directory, disk image, changer)
// are behind platform/dos_api/drive.h, so nothing above platform/ knows which kind a drive is.
//
// Each call returns its result (platform/dos_api/dos_result.h); nothing is kept between calls,
// so a caller that runs a sequence stops at the first failure itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/pstring.h"
#include "platform/dos_api/dos_result.h"
#include "platform/dos_api/image_watch.h"

namespace plat {
class Drive;
}

namespace plat::dos {

// --- Attributes ----------------------------------------------------------------
namespace attr {
constexpr std::uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, VolumeId = 0x08;
constexpr std::uint8_t Directory = 0x10, Archive = 0x20;
}  // namespace attr

// --- Drives --------------------------------------------------------------------
// Letters are 'A' to 'Z'. Mounting replaces whatever the letter had.
// hostPath is a host directory or an image file (of a kind of
// platform/media/image_kind.h); "disk.img:N" that does not exist as written is partition
// N of disk.img. It need not exist (then the drive is not ready, result 152); a file
// that holds no usable medium gives 157.
bool MountDrive(char letter, const std::string& hostPath);
// One "L=PATH" item (--drive), or a list of them separated by ";" (DEXLO_DRIVES; empty
// items are skipped). A relative PATH is taken from the host working directory. False
// with a message for an item that is not of that form. watch: see plat::ImageWatch.
bool MountDriveSpec(std::string_view item, std::string& error, ImageWatch watch = ImageWatch::EachCall);
bool MountDriveList(std::string_view items, std::string& error);
void UnmountDrive(char letter);
// A changer (platform/dos/changer_drive.h): the images of a host folder in name order, or
// those a list file names, one a line. No image is in the drive until the first
// NextMedium. The item form is "L=FOLDER" (--changer).
bool MountChanger(char letter, const std::string& folderOrList);
bool MountChangerSpec(std::string_view item, std::string& error);
// For a changer: takes out the image in the drive and puts in the next one, giving
// its host file name (CP437); the drive's current directory goes back to its root;
// true. False when the last one has been read (the drive is then empty and not
// ready, the name ""), and false with nothing changed for a letter that is no
// changer.
bool NextMedium(char letter, Str80& imageName);
// Back to the drives at start: only C: on "/" with the host working directory as its
// current directory; the current drive is C:.
void ResetDrives();
bool IsMounted(char letter);

// Longest directory path ("\A\B") a drive may have, so that "C:" and it fit a
// String[80].
constexpr std::size_t kMaxDirPath = 78;

int CurrentDrive();  // 0 = A: (INT 21h 19h)
// Current directory of a drive (0 = current drive, 1 = A: ...) as "C:\DIR\SUB", in
// canonical short names. InvalidDrive for a letter that is not mounted.
Result GetDir(int drive, Str80& dir);
// Changes the current directory, and the current drive when the path holds a
// letter ("A:", "A:\", "B:SUB", "\DIR", ".."). Parts match a host entry by its short
// name or its full host name, without regard to case; ".." at the root stays there.
// "A:" alone only makes A: current; an empty path changes nothing. A failed change
// changes nothing, not even the drive. Results: 3 (missing, not a directory, a path
// longer than 78 characters from the root), 5 (a directory that may not be entered:
// a symbolic link, a pseudo file system, no permission), 15, 152.
Result ChDir(std::string_view path);
// After a ChDir into name failed: true when name is a real directory of a host drive
// that the user may not read or enter (not a link to one, not a pseudo file system).
bool UnreadableDirectory(std::string_view name);

// The host directory behind the current DOS directory (for the DOS shell); false
// when the current drive is not a host directory.
bool CurrentHostDir(std::string& hostPath);

// What tells one directory of a drive from every other, by whatever path it is
// reached: its first cluster (FAT), its extent (ISO 9660), its device and inode (a
// host directory). A directory met again under another path is a loop in the tree.
struct DirIdentity {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    auto operator<=>(const DirIdentity&) const = default;
};

// --- Directory search (INT 21h 4Eh / 4Fh) ----------------------------------------
// A found entry; Size is the full size, also above 4 GiB.
struct SearchRec {
    std::uint8_t Attr = 0;
    std::uint16_t Time = 0;
    std::uint16_t Date = 0;
    std::uint64_t Size = 0;
    Str12 Name;
    std::string LongName;  // the medium's own name (plat::DirEntry::longName); may be empty
    // Once a search has ended on a disk error: the sector whose read failed, where the
    // drive can tell (an image's).
    std::optional<std::uint64_t> FailedSector;

    // Search state (a snapshot of the directory taken by FindFirst).
    struct State;
    std::shared_ptr<State> state;
};

// pattern: a DOS path whose last part may hold * and ? ("*.*", "SUB\*.ZIP"), matched
// as DOS matches 8.3 names ("*" alone finds only names without an extension).
// attr: the search attributes; plain files are always found, hidden (02h), system
// (04h) and directory (10h) entries only when asked for; the label (08h) is never
// found here. Below a drive's root "." and ".." come first, then the entries in the
// byte order of their host names. Returns Ok, or 18 (NoMoreFiles: nothing (more)
// found), 2 (a name without wildcards not found), 3 (path not found), 5, 15, 152, 157;
// FindNext gives 18 after any failed FindFirst. The directory is read afresh by each
// FindFirst. A directory that cannot be read to its end (a damaged image) gives the
// entries read before the damage, then its disk error (100, 154, 158, 161 ...) where
// 18 would come, once; a caller that stops at any result but Ok checks that last one.
Result FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec);
Result FindNext(SearchRec& rec);

// --- Volume labels through extended FCBs (INT 21h 11h, 16h, 17h) ---------------
// fcb: an extended FCB of at least 44 bytes: 0 = FFh, 6 = attribute, 7 = drive (0 =
// current, 1 = A: ...), 8..18 = name (eleven '?' match any label).
// Each returns Ok where DOS gives AL = 0, else the DOS code of the failure (150 for a
// write-protected disk, 152 for a drive not ready; for a search 18 when the disk has
// no label, and a disk error such as 100 or 161 when its root directory could not be
// read, which is not the same as no label).
constexpr int kFcbSize = 44;
// Offsets in an extended FCB; a new name for a rename goes at NewName.
namespace fcb {
constexpr std::uint8_t ExtendedFlag = 0xFF;  // at Flag
constexpr std::size_t Flag = 0, Attr = 6, Drive = 7, Name = 8, NewName = 24, NameLen = 11;
}  // namespace fcb
// Search for the first entry with the FCB's attribute; only the label (08h) is
// supported. On success dta receives an extended FCB image of the entry: 0 = FFh,
// 6 = attribute, 7 = drive, 8..18 = the label.
Result FcbSearchFirst(const std::uint8_t* fcb, std::uint8_t* dta);
// Creates the label named at 8..18 (attribute 08h only).
Result FcbCreate(const std::uint8_t* fcb);
// Renames: the old name at 8..18, the new one at 24..34 (attribute 08h only).
Result FcbRename(const std::uint8_t* fcb);

// --- Free space (INT 21h 1Bh and 36h) -------------------------------------------
// drive: 0 = current, 1 = A: ... Widths are wider than DOS's registers so that a
// large host disk is reported whole.
struct DiskFreeInfo {
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
    std::uint64_t freeClusters = 0;
    std::uint64_t totalClusters = 0;
};
// AH=1Bh: allocation information; AH=36h: free clusters.
Result GetAllocInfo(int drive, std::uint32_t& sectorsPerCluster, std::uint32_t& bytesPerSector);
Result GetFreeClusters(int drive, std::uint64_t& freeClusters);

// --- For the drive table's implementation and its tests ------------------------
// The drive object behind a letter, or nullptr.
Drive* DriveFor(char letter);

}  // namespace plat::dos
