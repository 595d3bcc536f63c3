// One drive of the drive table: a host directory (platform/host/host_drive.h), a disk
// image file (platform/media/image_drive.h, of the kinds of platform/media/image_kind.h)
// or a changer of images (platform/dos/changer_drive.h). The DOS layer
// (platform/dos_api/dos.h) resolves paths, keeps the current directories, runs searches and
// FCB calls over this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/pstring.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"

namespace plat {

// A directory inside a drive, as the canonical short names of its components from
// the root ({} is the root). Names are upper-case 8.3 with the dot ("SUB", "A.B").
using DirPath = std::vector<Str12>;

struct DirEntry {
    Str12 name;  // the DOS short name
    // The name as the medium has it, where it has one of its own: the host name on a
    // host drive (bytes as they are), the long name on FAT and CD images (UTF-8).
    std::string longName;
    std::uint8_t attr = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint64_t size = 0;
};

// An open file on a drive. Each call returns a DOS result (platform/dos_api/dos_result.h).
class FileHandle {
public:
    virtual ~FileHandle() = default;
    virtual dos::Result Read(void* buf, std::uint32_t count, std::uint32_t& got) = 0;
    virtual dos::Result Write(const void* buf, std::uint32_t count) = 0;
    virtual dos::Result Seek(std::uint64_t pos) = 0;
    virtual dos::Result Size(std::uint64_t& size) = 0;
    // Finishes the file; for a created file this is where the safe replace happens.
    virtual dos::Result Close() = 0;
};

class Drive {
public:
    virtual ~Drive() = default;

    // Ok when the drive can be used, else 152 (missing or unreadable directory or
    // image), 157 (a file that holds no usable medium) or another disk error.
    virtual dos::Result Ready() = 0;

    // Looks a name up in a directory (case-insensitive; host drives also match the
    // full host name). Gives the entry with its canonical short name.
    // Ok, 2 (no such entry), 3 (dir is not a directory), 152.
    virtual dos::Result Lookup(const DirPath& dir, std::string_view name, DirEntry& found) = 0;

    // True when dir may be made current (a real directory; not a symbolic link to
    // one, not a pseudo file system).
    virtual bool CanEnter(const DirPath& dir) = 0;
    // True when a typed path may pass through dir on its way to a directory below it:
    // as CanEnter, but a pseudo file system is let through (/dev on the way to
    // /dev/shm). The scan never passes through; it only enters.
    virtual bool CanPass(const DirPath& dir) { return CanEnter(dir); }

    // Every entry of a directory, "." and ".." included below the root, in the order
    // DOS would give them. The label entry is not listed. On a disk error out keeps
    // the entries read before it, and failedSector (when given) the sector whose read
    // failed, where the drive can tell (images). Ok, 3, 152, 100 and the other disk
    // errors.
    virtual dos::Result List(const DirPath& dir, std::vector<DirEntry>& out,
                             std::optional<std::uint64_t>* failedSector = nullptr) = 0;

    // The entries of dir a search for the one short name name (8.3, upper case) may
    // find: a drive that can look the name up gives its entry alone, and List's
    // entries when it has none of that name; others give List's.
    virtual dos::Result ListNamed(const DirPath& dir, std::string_view name, std::vector<DirEntry>& out,
                                  std::optional<std::uint64_t>* failedSector = nullptr) {
        (void)name;
        return List(dir, out, failedSector);
    }

    virtual dos::Result Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                             std::unique_ptr<FileHandle>& out) = 0;
    // Creates (or replaces, safely) a file under the name as given.
    virtual dos::Result Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) = 0;

    virtual dos::Result DiskFree(dos::DiskFreeInfo& info) = 0;

    // The volume label (up to 11 characters, blanks kept as stored), found = false
    // when there is none.
    virtual dos::Result GetLabel(Str11& label, bool& found) = 0;
    // Writes the label (11 characters, blank padded); creates it when there is none.
    // 150 for a drive that cannot be written.
    virtual dos::Result SetLabel(std::string_view label11) = 0;

    // The identity of the directory dir (see dos::DirIdentity); none when the drive
    // cannot tell or dir cannot be found.
    virtual std::optional<dos::DirIdentity> Identity(const DirPath& dir) {
        (void)dir;
        return std::nullopt;
    }

    // dir has become a current directory: the names along its path keep the short
    // names they have now for the rest of the run, so that it still names the same
    // directory when others come beside them (host drives; nothing on the others).
    virtual void Hold(const DirPath& dir) { (void)dir; }

    // The host directory behind dir, for the DOS shell; false when there is none.
    virtual bool HostDir(const DirPath& dir, std::string& out) {
        (void)dir;
        (void)out;
        return false;
    }
};

// Picks the kind by what the path is: a directory gives a host drive; anything else
// (a file, or nothing yet) an image drive. A path that does not exist as written but
// ends in ":N" (N from 1) is partition N of the image before it.
std::unique_ptr<Drive> MakeDrive(const std::string& hostPath, ImageWatch watch = ImageWatch::EachCall);
std::unique_ptr<Drive> MakeHostDrive(const std::string& hostDir);
// "disk.img:2" as the image and partition 2; none when the text does not end in ":N".
std::optional<int> TrailingPartition(const std::string& path, std::string& image);
// partition: as sfdisk numbers them; none for the whole image or its first FAT
// partition.
std::unique_ptr<Drive> MakeImageDrive(const std::string& imagePath, std::optional<int> partition = std::nullopt,
                                      ImageWatch watch = ImageWatch::EachCall);

}  // namespace plat
