// DOS path parsing and resolution: drive letters, "\" and "/", "." and "..", relative
// to the drive's current directory, never above the drive's root.
#include "platform/base/ascii_case.h"
#include "platform/dos/dos_table.h"

namespace plat::dos {
namespace {

// Longer texts are not paths DOS could have been given.
constexpr std::size_t kMaxPathText = 127;

bool IsSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

Result SplitDosPath(std::string_view text, DosPath& out) {
    out = DosPath{};
    out.drive = CurrentIndex();
    if (text.size() > kMaxPathText) return Result::PathNotFound;
    if (text.size() >= 2 && text[1] == ':') {
        const char l = AsciiUpper(text[0]);
        if (l < 'A' || l > 'Z') return Result::InvalidDrive;
        out.drive = l - 'A';
        text.remove_prefix(2);
    }
    if (!text.empty() && IsSep(text[0])) out.absolute = true;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSep(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !IsSep(text[j])) ++j;
        if (j > i) out.parts.push_back(text.substr(i, j - i));
        i = j;
    }
    return Result::Ok;
}

std::string DirText(const DirPath& dir) {
    std::string s;
    for (const Str12& p : dir) {
        s += '\\';
        s += p.view();
    }
    return s.empty() ? "\\" : s;
}

Result WalkDirs(Drive& d, DirPath start, const std::vector<std::string_view>& parts, DirPath& out) {
    DirPath dir = std::move(start);
    // The directories on the way may be passed through (a pseudo file system among
    // them); the one the walk ends in must be one to enter.
    std::size_t last = parts.size();
    for (std::size_t i = parts.size(); i-- > 0;)
        if (parts[i] != "." && parts[i] != "..") {
            last = i;
            break;
        }
    bool upAfterLast = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            if (!dir.empty()) dir.pop_back();
            upAfterLast = last == parts.size() || i > last;
            continue;
        }
        if (part.find_first_of("*?") != std::string_view::npos) return Result::PathNotFound;
        DirEntry e;
        Result code = d.Lookup(dir, part, e);
        if (Failed(code) && code != Result::FileNotFound && code != Result::PathNotFound) return code;  // a disk error
        if (Failed(code) || !(e.attr & attr::Directory)) return Result::PathNotFound;
        dir.push_back(e.name);
        if (!(i == last ? d.CanEnter(dir) : d.CanPass(dir))) return Result::AccessDenied;
    }
    if (upAfterLast && !dir.empty() && !d.CanEnter(dir)) return Result::AccessDenied;
    std::size_t len = 0;
    for (const Str12& p : dir) len += p.size() + 1;
    if (len > kMaxDirPath) return Result::PathNotFound;
    out = std::move(dir);
    return Result::Ok;
}

namespace {

// The parts of a path, the last one apart as the name (none for "." or "..").
std::string_view PopName(std::vector<std::string_view>& parts) {
    if (parts.empty() || parts.back() == "." || parts.back() == "..") return {};
    std::string_view name = parts.back();
    parts.pop_back();
    return name;
}

}  // namespace

Result ResolveName(std::string_view text, ResolvedName& out) {
    DosPath p;
    if (Result code = SplitDosPath(text, p); Failed(code)) return code;
    DriveSlot& slot = Slot(p.drive);
    if (!slot.drive) return Result::InvalidDrive;
    if (Result code = slot.drive->Ready(); Failed(code)) return code;
    out.drive = p.drive;
    out.d = slot.drive.get();
    out.name = PopName(p.parts);
    return WalkDirs(*slot.drive, p.absolute ? DirPath{} : slot.cwd, p.parts, out.dir);
}

Result ResolveIn(Drive& d, const DirPath& start, std::string_view text, DirPath& dir, std::string_view& name) {
    DosPath p;
    if (Result code = SplitDosPath(text, p); Failed(code)) return code;
    name = PopName(p.parts);
    return WalkDirs(d, p.absolute ? DirPath{} : start, p.parts, dir);
}

}  // namespace plat::dos
