/*
 * Presents a series of disk images as one drive that holds at most one of them at a time.
 * AdvanceMedium lists the source at its first call, leaves out files that a CUE sheet in the
 * listing names, and then replaces the inner drive with one built for the next path. The DOS
 * operations pass through to that inner drive; while there is none, those with a result code
 * answer NotReady. The listing is kept for the life of the object, so later changes to the folder
 * or list do not show.
 */
#include "platform/dos/changer_drive.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "platform/base/ascii_case.h"
#include "platform/media/cue_sheet.h"
#include "platform/media/fat_io.h"
#include "platform/media/image_kind.h"
#include "platform/media/sibling_file.h"

namespace plat {
namespace {

constexpr dos::Result kNoDiskette = dos::Result::NotReady;

// "/list.txt" gives "/", "cd/list.txt" gives "cd", and a bare "list.txt" gives ".", so a name can
// be joined to the result in each case.
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> FolderImages(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string path = folder + "/" + e->d_name;
        struct stat st {};
        // stat follows symbolic links, so a link to a regular file counts as an image, while
        // subfolders and dangling links drop out.
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    closedir(d);
    // readdir promises no order, so the sort is what makes the sequence of diskettes repeatable.
    std::sort(names.begin(), names.end());
    for (std::string& n : names) n.insert(0, folder + "/");
    return names;
}

std::vector<std::string> ListedImages(const std::string& listFile) {
    std::vector<std::string> paths;
    std::ifstream in(listFile, std::ios::binary);
    std::string folder = FolderOf(listFile);
    for (std::string line; std::getline(in, line);) {
        // getline removes the LF alone; a list with CRLF line ends would otherwise leave a CR in
        // the file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        paths.push_back(line[0] == '/' ? line : folder + "/" += line);
    }
    return paths;
}

bool IsSheet(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    std::string ext = path.substr(dot);
    for (char& c : ext) c = AsciiUpper(c);
    return fat::IsSheetExtension(ext);
}

// The files the CUE sheets among paths name: each sheet's BIN is its disc's data, not
// a disc of its own.
std::set<std::string> SheetFiles(const std::vector<std::string>& paths) {
    constexpr auto kMostSheetBytes = static_cast<std::streamsize>(fat::kMaxSheetBytes);
    std::set<std::string> named;
    for (const std::string& path : paths) {
        if (!IsSheet(path)) continue;
        std::ifstream in(path, std::ios::binary);
        // Reading stops at the size limit, so a large file with a sheet's extension costs bounded
        // memory; gcount then trims the text to what was read, empty if the file did not open.
        std::string text(static_cast<std::size_t>(kMostSheetBytes), '\0');
        in.read(text.data(), kMostSheetBytes);
        text.resize(static_cast<std::size_t>(in.gcount()));
        const std::optional<std::vector<cd::CueTrack>> tracks = cd::ParseCueSheet(text);
        if (!tracks) continue;
        for (const cd::CueTrack& track : *tracks)
            if (std::optional<std::string> file = SiblingFilePath(path, track.file)) named.insert(*file);
    }
    return named;
}

// The image paths a folder holds (in byte order of their names) or a list file names,
// without the files a sheet among them names.
std::vector<std::string> ChangerImages(const std::string& source) {
    struct stat st {};
    if (stat(source.c_str(), &st) != 0) return {};
    std::vector<std::string> images = S_ISDIR(st.st_mode) ? FolderImages(source) : ListedImages(source);
    const std::set<std::string> named = SheetFiles(images);
    // The whole set is gathered before anything is erased, because a BIN can sort ahead of its
    // sheet: cdrom1.bin comes before game.cue. Paths are compared as exact text.
    std::erase_if(images, [&named](const std::string& path) { return named.contains(path); });
    return images;
}

}  // namespace

bool ChangerDrive::AdvanceMedium() {
    // The flag, not an empty images_, marks the listing as done, so an empty or missing source is
    // not read again.
    if (!listed_) {
        images_ = ChangerImages(source_);
        listed_ = true;
    }
    // The old medium goes before the end check, so running past the last image leaves the drive
    // empty and nameless.
    medium_.reset();
    name_.clear();
    if (next_ >= images_.size()) return false;
    const std::string& path = images_[next_++];
    medium_ = MakeDrive(path);
    name_ = BaseName(path);
    return true;
}

std::string ChangerDrive::MediumName() const { return name_; }

dos::Result ChangerDrive::Ready() { return medium_ ? medium_->Ready() : kNoDiskette; }

dos::Result ChangerDrive::Lookup(const DirPath& dir, std::string_view name, DirEntry& found) {
    return medium_ ? medium_->Lookup(dir, name, found) : kNoDiskette;
}

bool ChangerDrive::CanEnter(const DirPath& dir) { return medium_ && medium_->CanEnter(dir); }

std::optional<dos::DirIdentity> ChangerDrive::Identity(const DirPath& dir) {
    return medium_ ? medium_->Identity(dir) : std::nullopt;
}

dos::Result ChangerDrive::List(const DirPath& dir, std::vector<DirEntry>& out,
                               std::optional<std::uint64_t>* failedSector) {
    // Cleared here as well, so that an empty drive leaves no entries from an earlier call.
    out.clear();
    return medium_ ? medium_->List(dir, out, failedSector) : kNoDiskette;
}

dos::Result ChangerDrive::Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                               std::unique_ptr<FileHandle>& out) {
    return medium_ ? medium_->Open(dir, name, mode, out) : kNoDiskette;
}

dos::Result ChangerDrive::Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) {
    return medium_ ? medium_->Create(dir, name, out) : kNoDiskette;
}

dos::Result ChangerDrive::DiskFree(dos::DiskFreeInfo& info) { return medium_ ? medium_->DiskFree(info) : kNoDiskette; }

dos::Result ChangerDrive::GetLabel(Str11& label, bool& found) {
    found = false;
    return medium_ ? medium_->GetLabel(label, found) : kNoDiskette;
}

dos::Result ChangerDrive::SetLabel(std::string_view label11) {
    return medium_ ? medium_->SetLabel(label11) : kNoDiskette;
}

}  // namespace plat
