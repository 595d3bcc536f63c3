#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_adapter.h"
#include "archive/nest.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/long_names.h"
#include "catalog/progress.h"
#include "catalog/skipped_paths.h"
#include "catalog/sorted_link.h"
#include "platform/base/heap.h"
#include "platform/base/nest_limits.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "reader/masks.h"
#include "reader/reader.h"
#include "settings/defaults.h"

namespace {

constexpr std::int64_t kScanReserve = 5000;
constexpr std::uint8_t kSearchAttr = plat::dos::attr::Hidden | plat::dos::attr::Directory;

bool ReserveReached() { return plat::MemAvail() <= kScanReserve; }

// What the scan of one volume did not enter: directories whose DOS path would pass
// the path limit, real directories the user may not read, and directories met again
// (a damaged disk's entry naming a directory above it, a bind mount inside itself).
struct NotEntered {
    SkippedPaths tooDeep, unreadable, loops;  // by their DOS paths
};

// The directories of one medium read so far, by their identities.
using ReadDirs = std::set<plat::dos::DirIdentity>;

// Where one branch of the scan is: the volume, the catalog's path of the directory,
// and the nest of images and archives the volume is read into. Inside an entered
// image the path limit counts from the volume's root, through the image's path.
struct Branch {
    ReaderState& reader;
    Progress& progress;
    CatalogNode* volume;
    NotEntered& notEntered;
    arch::Nest& nest;
    ReadDirs& readDirs;
    bool inImage = false;
    bool* damaged = nullptr;  // inside an image: set when a directory could not be read

    void Damage() const {
        if (damaged != nullptr) *damaged = true;
    }
};

// The DOS path of the subdirectory name of dir.
std::string SubdirectoryPath(const plat::dos::Dir& dir, std::string_view name) {
    std::string path = dir.Text();  // "C:\\" or "C:\\DIR\\SUB"
    if (path.back() != '\\') path += '\\';
    return path + std::string(name);
}

// The DOS path of the subdirectory name of dir, when that path would be longer than a
// drive's directory path may be.
std::optional<std::string> TooDeepPath(const Branch& branch, const plat::dos::Dir& dir, const Str80& path,
                                       std::string_view name) {
    if (branch.inImage) {
        if (path.size() + 1 + name.size() <= plat::dos::kMaxDirPath) return std::nullopt;
        return path.str() + "\\" + std::string(name);
    }
    if (dir.PathLength() + 1 + name.size() <= plat::dos::kMaxDirPath) return std::nullopt;
    return SubdirectoryPath(dir, name);
}

void ScanBranch(const Branch& branch, const plat::dos::Dir& dir, const Str80& path, std::string_view longPath = {});

// True for dir when it was read before in this medium, which would have the scan go
// round a loop; otherwise it is counted as read.
bool ReadBefore(const Branch& branch, const plat::dos::Dir& dir) {
    const std::optional<plat::dos::DirIdentity> id = dir.Identity();
    return id && !branch.readDirs.insert(*id).second;
}

// Scans the subdirectory child of dir, unless it cannot be entered.
void ScanSubdirectory(const Branch& branch, const plat::dos::Dir& dir, const Str80& path, const CatalogNode& child) {
    if (std::optional<std::string> deep = TooDeepPath(branch, dir, path, child.Name.view())) {
        branch.notEntered.tooDeep.Add(*deep);
        return;
    }
    // A subdirectory that cannot be made current (a link, a pseudo file system, a
    // damaged disk, no permission) is skipped instead of reading the parent again.
    // A damaged directory is worth a word, one the user may not read is counted for
    // the volume's notice; links and pseudo file systems are skipped silently.
    plat::dos::Dir subdir;
    if (plat::dos::Result r = dir.Enter(child.Name.view(), subdir); Failed(r)) {
        if (plat::dos::Number(r) >= plat::dos::Number(plat::dos::Result::ReadError)) {
            branch.progress.DiskError(r);
            branch.Damage();
        } else if (dir.Unreadable(child.Name.view())) {
            branch.notEntered.unreadable.Add(SubdirectoryPath(dir, child.Name.view()));
        }
        return;
    }
    if (ReadBefore(branch, subdir)) {
        branch.notEntered.loops.Add(branch.inImage ? path.str() + "\\" + std::string(child.Name.view())
                                                   : SubdirectoryPath(dir, child.Name.view()));
        branch.Damage();
        return;
    }
    Str80 sub = path;
    sub += "\\";
    sub += child.Name.view();
    ScanBranch(branch, subdir, sub, LongPathOf(child));
}

void ScanBranch(const Branch& branch, const plat::dos::Dir& dir, const Str80& path, std::string_view longPath) {
    CatalogNode* dirNode = NewNode();
    SetComment(dirNode, path.view());
    if (longPath != path.view()) long_names::Set(dirNode, long_names::kPath, longPath);
    branch.progress.Directory(path.view());
    InsertChild(dirNode, branch.volume);
    const bool root = !branch.inImage && path.empty();
    if (!ScanDirectory(branch.reader, branch.progress, dir, dirNode,
                       root ? branch.reader.RootOnly.view() : std::string_view()))
        branch.Damage();

    for (CatalogNode* child = dirNode->Child(); child != nullptr; child = child->Next()) {
        if (branch.progress.Stopped()) return;
        if (child->Attr & kDirAttr) {
            ScanSubdirectory(branch, dir, path, *child);
            continue;
        }
        if (!branch.reader.Settings->ArchiveRead) continue;
        if (const arch::ArchiveKind* kind = ArchiveToRead(child->Name.view(), *branch.reader.Settings)) {
            arch::ReadArchiveDirectory(*kind, dir, branch.volume, path, child, branch.progress, &branch.nest);
        } else {
            arch::EnterImageFile(branch.nest, dir, path, child);
        }
    }
}

}  // namespace

bool ScanDirectory(ReaderState& reader, Progress& progress, const plat::dos::Dir& dir, CatalogNode* dirNode,
                   std::string_view only) {
    std::vector<CatalogNode*> made;
    plat::dos::SearchRec rec;
    // Any search error ends the directory: a failing drive must not keep the loop going.
    // The one entry wanted is searched for alone: an archive given as a source is read
    // in its folder, which may hold thousands.
    plat::dos::Result result = dir.FindFirst(only.empty() ? reader.SearchPattern.view() : only, kSearchAttr, rec);
    bool brokeOff = false;  // by the memory reserve or a stop request, not by the drive
    while (result == plat::dos::Result::Ok) {
        if (ReserveReached() || progress.Stopped()) {
            brokeOff = true;
            break;
        }
        bool isDir = (rec.Attr & kDirAttr) != 0;
        bool wanted =
            (isDir || FileWanted(rec.Name.view(), *reader.Settings)) && (only.empty() || rec.Name.view() == only);
        if (wanted && !rec.Name.empty() && rec.Name[0] != '.') {
            CatalogNode* node = NewNode();
            node->Name = rec.Name;
            node->Attr = rec.Attr;
            progress.Step();
            node->Size = isDir ? -1.0 : static_cast<double>(rec.Size);
            node->Date = rec.Date;
            if (rec.LongName != rec.Name.view()) long_names::Set(node, long_names::kName, rec.LongName);
            made.push_back(node);
        }
        result = plat::dos::FindNext(rec);
    }
    if (dirNode->Child() == nullptr) {
        LinkSortedChildren(dirNode, made);
    } else {
        for (CatalogNode* node : made) InsertChild(node, dirNode);
    }
    if (ReserveReached()) reader.Catalog->LowMem = true;
    // A search that ended on damage keeps what it read and tells the user; the rest of
    // the volume is still read.
    if (!brokeOff && result != plat::dos::Result::NoMoreFiles && result != plat::dos::Result::FileNotFound) {
        if (rec.FailedSector) {
            progress.DiskErrorAt(result, *rec.FailedSector);
        } else {
            progress.DiskError(result);
        }
        return false;
    }
    return true;
}

void ScanTree(ReaderState& reader, Progress& progress, const plat::dos::Dir& root, CatalogNode* volume,
              const Str80& path) {
    NotEntered notEntered;
    arch::Nest* self = nullptr;
    plat::NestLimits limits = plat::CurrentNestLimits();
    limits.depth = std::max(0, limits.depth - reader.NestLevelsUsed);
    arch::Nest nest(volume, limits,
                    [&](const plat::dos::Dir& imageRoot, const Str80& imagePath, std::string_view imageLongPath) {
                        bool damaged = false;
                        ReadDirs imageDirs;
                        const Branch branch{reader, progress, volume, notEntered, *self, imageDirs, true, &damaged};
                        (void)ReadBefore(branch, imageRoot);
                        ScanBranch(branch, imageRoot, imagePath, imageLongPath);
                        return !damaged;
                    });
    self = &nest;
    ReadDirs volumeDirs;
    const Branch branch{reader, progress, volume, notEntered, nest, volumeDirs};
    (void)ReadBefore(branch, root);
    ScanBranch(branch, root, path);
    if (progress.Stopped()) return;  // the read is not used: nothing of it is said
    // Once for the volume, after the rest of it has been read.
    if (auto notice = notEntered.tooDeep.Notice("directories too deep to catalog")) progress.Notice(*notice);
    if (notEntered.unreadable.count > 0)
        progress.UnreadableDirectories(notEntered.unreadable.count, notEntered.unreadable.first);
    if (auto notice = notEntered.loops.Notice("directory loops not followed")) progress.ReadInPart(*notice);
    nest.SendNotices(progress);
}
