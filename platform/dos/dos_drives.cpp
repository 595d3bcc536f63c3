// The drive table: letters A to Z, the current drive, and each drive's current
// directory; change of drive and directory.
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/base/ascii_case.h"
#include "platform/base/cp437_names.h"
#include "platform/dos/changer_drive.h"
#include "platform/dos/dos_table.h"
#include "platform/dos_api/dos.h"
#include "platform/host/host_dir_table.h"
#include "platform/host/host_drive.h"

namespace plat::dos {
namespace {

// The one table behind the functions below. ready stays false until StartTable runs, which Table
// sees to at first use.
struct DriveTable {
    std::array<DriveSlot, 26> slots;
    int current = 2;
    bool ready = false;
} gTable;

constexpr int kDriveC = 2;

std::string HostCwd() {
    std::string buf(4096, '\0');
    // The buffer doubles while the path does not fit, from 4096 bytes up to 2 MiB; when that is
    // also too small, or on another error such as a removed directory, the answer is "/".
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

// Drops the existing mounts and makes C: the host's root and the current drive, with the process's
// working directory as its DOS directory where that can be expressed.
void StartTable() {
    gTable = DriveTable{};
    gTable.ready = true;
    DirCache().Clear();
    auto c = std::make_unique<HostDrive>("/");
    DirPath cwd;
    // A working directory DOS could not name (too deep, or on a pseudo file system)
    // leaves C: at its root.
    std::size_t len = 0;
    if (!Failed(c->DirPathOfHost(HostCwd(), cwd))) {
        for (const Str12& p : cwd) len += p.size() + 1;
    }
    if (len > kMaxDirPath) cwd.clear();
    gTable.slots[kDriveC].drive = std::move(c);
    gTable.slots[kDriveC].hostPath = "/";
    gTable.slots[kDriveC].cwd = std::move(cwd);
    gTable.current = kDriveC;
}

DriveTable& Table() {
    if (!gTable.ready) StartTable();
    return gTable;
}

int LetterIndex(char letter) {
    letter = AsciiUpper(letter);
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

// 0 = current, 1 = A: ...; -1 for anything else.
int DriveNumberIndex(int drive) {
    if (drive == 0) return CurrentIndex();
    return drive >= 1 && drive <= 26 ? drive - 1 : -1;
}

// A relative host path taken from the working directory.
std::string AbsoluteHostPath(const std::string& hostPath) {
    return hostPath[0] == '/' ? hostPath : HostCwd() + "/" + hostPath;
}

// Replaces whatever the letter held. True means the slot was assigned, not that the medium is
// readable, as Ready is not asked. watch has no effect on a changer.
bool MountOn(char letter, const std::string& hostPath, bool changer, ImageWatch watch = ImageWatch::EachCall) {
    int i = LetterIndex(letter);
    if (i < 0 || hostPath.empty()) return false;
    // Made absolute now, so a later change of the process's working directory does not move the
    // mount.
    std::string path = AbsoluteHostPath(hostPath);
    DriveSlot& s = Slot(i);
    if (changer) {
        s.drive = std::make_unique<ChangerDrive>(path);
    } else {
        s.drive = MakeDrive(path, watch);
    }
    s.hostPath = path;
    // The old directory belonged to the previous medium and need not exist on this one.
    s.cwd.clear();
    return true;
}

// The shortest item is "A=x"; "BB=x" fails because its second character is no "=".
bool IsItem(std::string_view item) { return item.size() >= 3 && item[1] == '=' && LetterIndex(item[0]) >= 0; }

}  // namespace

// The index is not checked here and must be 0 to 25. LetterIndex and DriveNumberIndex give -1 for
// bad input, which callers have to turn away first.
DriveSlot& Slot(int index) { return Table().slots[static_cast<std::size_t>(index)]; }
int CurrentIndex() { return Table().current; }
void SetCurrentIndex(int index) { Table().current = index; }

bool MountDrive(char letter, const std::string& hostPath) { return MountOn(letter, hostPath, false); }

bool MountChanger(char letter, const std::string& folderOrList) { return MountOn(letter, folderOrList, true); }

bool MountDriveSpec(std::string_view item, std::string& error, ImageWatch watch) {
    if (!IsItem(item)) {
        error = "a drive is given as L=PATH, with a letter A to Z: " + std::string(item);
        return false;
    }
    return MountOn(item[0], std::string(item.substr(2)), false, watch);
}

bool MountChangerSpec(std::string_view item, std::string& error) {
    if (!IsItem(item)) {
        error = "a changer is given as L=FOLDER, with a letter A to Z: " + std::string(item);
        return false;
    }
    return MountChanger(item[0], std::string(item.substr(2)));
}

bool NextMedium(char letter, Str80& imageName) {
    int i = LetterIndex(letter);
    if (i < 0) return false;
    // The cast gives nullptr for an empty slot as well as for another kind of drive; imageName is
    // then left alone.
    auto* changer = dynamic_cast<ChangerDrive*>(Slot(i).drive.get());
    if (changer == nullptr) return false;
    bool inserted = changer->AdvanceMedium();
    std::string name;
    names::HostToCp437(changer->MediumName(), name);
    imageName = name;
    // Cleared even when no image was left, so that the next relative path starts at the root.
    Slot(i).cwd.clear();
    return inserted;
}

bool MountDriveList(std::string_view items, std::string& error) {
    std::size_t i = 0;
    // For "A=/x;B=/y" i goes 0, 5, 10 and the loop ends past the size of 9. Empty items are
    // skipped, so a trailing ";" is accepted. Items mounted before a bad one stay mounted.
    while (i <= items.size()) {
        std::size_t j = items.find(';', i);
        if (j == std::string_view::npos) j = items.size();
        std::string_view item = items.substr(i, j - i);
        if (!item.empty() && !MountDriveSpec(item, error)) return false;
        i = j + 1;
    }
    return true;
}

void UnmountDrive(char letter) {
    int i = LetterIndex(letter);
    if (i < 0) return;
    // The current drive is not changed, so it can point at the emptied slot; a Dir opened earlier
    // keeps the old drive alive.
    Slot(i) = DriveSlot{};
}

void ResetDrives() { StartTable(); }

bool IsMounted(char letter) {
    int i = LetterIndex(letter);
    return i >= 0 && Slot(i).drive != nullptr;
}

int CurrentDrive() { return CurrentIndex(); }

// An out-of-range number gives "\" alone; a letter with no drive still gets its path text, along
// with InvalidDrive.
Result GetDir(int drive, Str80& dir) {
    int i = DriveNumberIndex(drive);
    if (i < 0) {
        dir = "\\";
        return Result::InvalidDrive;
    }
    std::string s(1, static_cast<char>('A' + i));
    s += ':';
    const DriveSlot& slot = Slot(i);
    s += DirText(slot.cwd);
    dir = s;
    return slot.drive ? Result::Ok : Result::InvalidDrive;
}

Result ChDir(std::string_view path) {
    if (path.empty()) return Result::Ok;
    DosPath p;
    if (Result code = SplitDosPath(path, p); Failed(code)) return code;
    DriveSlot& slot = Slot(p.drive);
    if (!slot.drive) return Result::InvalidDrive;
    // "A:" alone only makes the drive current, as DOS does without touching the disk.
    if (!p.absolute && p.parts.empty()) {
        SetCurrentIndex(p.drive);
        return Result::Ok;
    }
    if (Result code = slot.drive->Ready(); Failed(code)) return code;
    DirPath dir;
    Result code = WalkDirs(*slot.drive, p.absolute ? DirPath{} : slot.cwd, p.parts, dir);
    if (Failed(code)) return code;
    // Hold must come before the move below, which takes the contents of dir. A failed walk has
    // returned by now, leaving the directory and the current drive as they were.
    slot.drive->Hold(dir);
    slot.cwd = std::move(dir);
    SetCurrentIndex(p.drive);
    return Result::Ok;
}

bool CurrentHostDir(std::string& hostPath) {
    DriveSlot& slot = Slot(CurrentIndex());
    return slot.drive && slot.drive->HostDir(slot.cwd, hostPath);
}

// The table keeps ownership: the pointer can dangle once the letter is mounted again, unmounted or
// reset.
Drive* DriveFor(char letter) {
    int i = LetterIndex(letter);
    return i < 0 ? nullptr : Slot(i).drive.get();
}

// Both outputs are written after DiskFree succeeds and are left untouched on failure.
Result GetAllocInfo(int drive, std::uint32_t& sectorsPerCluster, std::uint32_t& bytesPerSector) {
    int i = DriveNumberIndex(drive);
    if (i < 0 || !Slot(i).drive) return Result::InvalidDrive;
    DiskFreeInfo info;
    if (Result code = Slot(i).drive->DiskFree(info); Failed(code)) return code;
    sectorsPerCluster = info.sectorsPerCluster;
    bytesPerSector = info.bytesPerSector;
    return Result::Ok;
}

Result GetFreeClusters(int drive, std::uint64_t& freeClusters) {
    int i = DriveNumberIndex(drive);
    if (i < 0 || !Slot(i).drive) return Result::InvalidDrive;
    DiskFreeInfo info;
    if (Result code = Slot(i).drive->DiskFree(info); Failed(code)) return code;
    freeClusters = info.freeClusters;
    return Result::Ok;
}

}  // namespace plat::dos
