// Directories held by their readers (platform/dos_api/dos_dir.h).
#include "platform/dos_api/dos_dir.h"

#include "platform/dos/dos_table.h"

namespace plat::dos {

Dir Dir::OfMedium(std::shared_ptr<Drive> medium) { return Dir(std::move(medium), {}, 0); }

Result Dir::Enter(std::string_view name, Dir& out) const {
    if (!drive_) return Result::InvalidDrive;
    if (int code = drive_->Ready(); code != 0) return ResultOf(code);
    DirPath dir;
    DosPath p;
    if (int code = SplitDosPath(name, p); code != 0) return ResultOf(code);
    if (int code = WalkDirs(*drive_, p.absolute ? DirPath{} : path_, p.parts, dir); code != 0) return ResultOf(code);
    out = Dir(drive_, std::move(dir), letter_);
    return Result::Ok;
}

Result Dir::FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec) const {
    rec = SearchRec{};
    if (!drive_) return Result::InvalidDrive;
    if (int code = drive_->Ready(); code != 0) return ResultOf(code);
    DirPath dir;
    std::string_view name;
    if (int code = ResolveIn(*drive_, path_, pattern, dir, name); code != 0) return ResultOf(code);
    return FindIn(*drive_, dir, name, attr, rec);
}

Result Dir::Open(std::string_view name, FileMode mode, std::unique_ptr<FileHandle>& out) const {
    if (!drive_) return Result::InvalidDrive;
    if (int code = drive_->Ready(); code != 0) return ResultOf(code);
    DirPath dir;
    std::string_view last;
    if (int code = ResolveIn(*drive_, path_, name, dir, last); code != 0) return ResultOf(code);
    return ResultOf(OpenIn(*drive_, dir, last, false, mode, out));
}

bool Dir::Unreadable(std::string_view name) const {
    if (!drive_ || drive_->Ready() != 0) return false;
    DirPath dir;
    std::string_view last;
    if (ResolveIn(*drive_, path_, name, dir, last) != 0 || last.empty()) return false;
    return UnreadableIn(*drive_, dir, last);
}

std::optional<DirIdentity> Dir::Identity() const {
    if (!drive_) return std::nullopt;
    return drive_->Identity(path_);
}

Result Dir::DiskLabel(Str11& label, bool& found) const {
    found = false;
    if (!drive_) return Result::InvalidDrive;
    if (int r = drive_->Ready(); r != 0) return ResultOf(r);
    return ResultOf(drive_->GetLabel(label, found));
}

Result Dir::DiskFree(DiskFreeInfo& info) const {
    if (!drive_) return Result::InvalidDrive;
    if (int r = drive_->Ready(); r != 0) return ResultOf(r);
    return ResultOf(drive_->DiskFree(info));
}

std::string Dir::Text() const {
    std::string s(1, letter_ == 0 ? '?' : letter_);
    s += ':';
    s += DirText(path_);
    return s;
}

std::size_t Dir::PathLength() const {
    std::size_t len = 0;
    for (const Str12& p : path_) len += p.size() + 1;
    return len;
}

Result OpenDir(std::string_view path, Dir& out) {
    DosPath p;
    if (int code = SplitDosPath(path, p); code != 0) return ResultOf(code);
    DriveSlot& slot = Slot(p.drive);
    if (!slot.drive) return Result::InvalidDrive;
    if (int code = slot.drive->Ready(); code != 0) return ResultOf(code);
    DirPath dir;
    if (int code = WalkDirs(*slot.drive, p.absolute ? DirPath{} : slot.cwd, p.parts, dir); code != 0)
        return ResultOf(code);
    out = Dir(slot.drive, std::move(dir), static_cast<char>('A' + p.drive));
    return Result::Ok;
}

}  // namespace plat::dos
