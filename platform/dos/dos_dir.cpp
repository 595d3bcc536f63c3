// Directories held by their readers (platform/dos_api/dos_dir.h).
#include "platform/dos_api/dos_dir.h"

#include "platform/dos/dos_table.h"

namespace plat::dos {

// The directory is the medium's root. Letter 0 means no drive letter, which Text shows as "?".
Dir Dir::OfMedium(std::shared_ptr<Drive> medium) { return Dir(std::move(medium), {}, 0); }

// An absolute name is walked from the root, a relative one from path_. out is assigned after the
// walk succeeds, so a failure leaves it as it was, and out may be this same object.
Result Dir::Enter(std::string_view name, Dir& out) const {
    if (!drive_) return Result::InvalidDrive;
    if (Result code = drive_->Ready(); Failed(code)) return code;
    DirPath dir;
    DosPath p;
    if (Result code = SplitDosPath(name, p); Failed(code)) return code;
    if (Result code = WalkDirs(*drive_, p.absolute ? DirPath{} : path_, p.parts, dir); Failed(code)) return code;
    out = Dir(drive_, std::move(dir), letter_);
    return Result::Ok;
}

Result Dir::FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec) const {
    // Cleared before the checks so that a failure there leaves no earlier match in rec.
    rec = SearchRec{};
    if (!drive_) return Result::InvalidDrive;
    if (Result code = drive_->Ready(); Failed(code)) return code;
    DirPath dir;
    std::string_view name;
    if (Result code = ResolveIn(*drive_, path_, pattern, dir, name); Failed(code)) return code;
    return FindIn(*drive_, dir, name, attr, rec);
}

Result Dir::Open(std::string_view name, FileMode mode, std::unique_ptr<FileHandle>& out) const {
    if (!drive_) return Result::InvalidDrive;
    if (Result code = drive_->Ready(); Failed(code)) return code;
    DirPath dir;
    std::string_view last;
    if (Result code = ResolveIn(*drive_, path_, name, dir, last); Failed(code)) return code;
    return OpenIn(*drive_, dir, last, false, mode, out);
}

// A missing drive, one that is not ready, or a name that does not resolve counts as false here;
// Open reports those with their own codes.
bool Dir::Unreadable(std::string_view name) const {
    if (!drive_ || Failed(drive_->Ready())) return false;
    DirPath dir;
    std::string_view last;
    if (Failed(ResolveIn(*drive_, path_, name, dir, last)) || last.empty()) return false;
    return UnreadableIn(*drive_, dir, last);
}

std::optional<DirIdentity> Dir::Identity() const {
    if (!drive_) return std::nullopt;
    return drive_->Identity(path_);
}

Result Dir::DiskLabel(Str11& label, bool& found) const {
    found = false;
    if (!drive_) return Result::InvalidDrive;
    if (Result r = drive_->Ready(); Failed(r)) return r;
    return drive_->GetLabel(label, found);
}

Result Dir::SetDiskLabel(std::string_view label11) const {
    if (!drive_) return Result::InvalidDrive;
    if (Result r = drive_->Ready(); Failed(r)) return r;
    return drive_->SetLabel(label11);
}

Result Dir::DiskFree(DiskFreeInfo& info) const {
    if (!drive_) return Result::InvalidDrive;
    if (Result r = drive_->Ready(); Failed(r)) return r;
    return drive_->DiskFree(info);
}

std::string Dir::Text() const {
    std::string s(1, letter_ == 0 ? '?' : letter_);
    s += ':';
    s += DirText(path_);
    return s;
}

// Each part counts its own length plus one separator: GAMES and DOOM give 6 + 5 = 11, the length
// of "\GAMES\DOOM". The root gives 0.
std::size_t Dir::PathLength() const {
    std::size_t len = 0;
    for (const Str12& p : path_) len += p.size() + 1;
    return len;
}

// Starts from the drive's current directory for a relative path but leaves that directory and the
// current drive unchanged.
Result OpenDir(std::string_view path, Dir& out) {
    DosPath p;
    if (Result code = SplitDosPath(path, p); Failed(code)) return code;
    DriveSlot& slot = Slot(p.drive);
    if (!slot.drive) return Result::InvalidDrive;
    if (Result code = slot.drive->Ready(); Failed(code)) return code;
    DirPath dir;
    if (Result code = WalkDirs(*slot.drive, p.absolute ? DirPath{} : slot.cwd, p.parts, dir); Failed(code)) return code;
    // The Dir shares ownership of the drive, so the drive object lives on after the letter is
    // unmounted or mounted anew. Index 2 gives the letter C.
    out = Dir(slot.drive, std::move(dir), static_cast<char>('A' + p.drive));
    return Result::Ok;
}

}  // namespace plat::dos
