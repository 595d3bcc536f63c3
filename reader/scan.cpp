#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_adapter.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/progress.h"
#include "catalog/sorted_link.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "reader/masks.h"
#include "reader/reader.h"

namespace {

constexpr std::int64_t kScanReserve = 5000;
constexpr std::uint8_t kSearchAttr = plat::dos::attr::Hidden | plat::dos::attr::Directory;

bool ReserveReached() { return plat::MemAvail() <= kScanReserve; }

// The directories of one volume that were listed but not entered because their DOS
// path would pass the path limit.
struct TooDeep {
    long long count = 0;
    std::string first;  // the DOS path of the first one
};

// The DOS path of the subdirectory name of the current directory, when that path
// would be longer than a drive's directory path may be.
std::optional<std::string> TooDeepPath(std::string_view name) {
    Str80 current;
    plat::dos::GetDir(0, current);  // "C:\" or "C:\DIR\SUB"
    std::string_view dir = current.view().substr(std::min<std::size_t>(current.size(), 2));
    if (dir == "\\") dir = {};
    if (dir.size() + 1 + name.size() <= plat::dos::kMaxDirPath) return std::nullopt;
    std::string path(current.view());
    if (!dir.empty()) path += '\\';
    path += name;
    return path;
}

void ScanBranch(ReaderState& reader, Progress& progress, CatalogNode* volume, const Str80& path, TooDeep& tooDeep);

// Scans the subdirectory child of the current directory, unless it cannot be entered.
void ScanSubdirectory(ReaderState& reader, Progress& progress, CatalogNode* volume, const Str80& path,
                      const CatalogNode& child, TooDeep& tooDeep) {
    if (std::optional<std::string> deep = TooDeepPath(child.Name.view())) {
        if (tooDeep.count++ == 0) tooDeep.first = *deep;
        return;
    }
    // A subdirectory that cannot be made current (a link, a pseudo file system, a
    // damaged disk) is skipped instead of reading the parent again.
    // A damaged directory is worth a word; the others are skipped silently.
    if (int code = plat::dos::ChDir(child.Name.view()); code != 0) {
        if (code >= plat::dos::err::ReadError) {
            progress.DiskError();
        } else {
            plat::dos::IoResult();
        }
        return;
    }
    Str80 sub = path;
    sub += "\\";
    sub += child.Name.view();
    ScanBranch(reader, progress, volume, sub, tooDeep);
    plat::dos::ChDir("..");
    plat::dos::IoResult();
}

void ScanBranch(ReaderState& reader, Progress& progress, CatalogNode* volume, const Str80& path, TooDeep& tooDeep) {
    CatalogNode* dirNode = NewNode();
    SetComment(dirNode, path.view());
    progress.Directory(path.view());
    InsertChild(dirNode, volume);
    ScanDirectory(reader, progress, dirNode);

    for (CatalogNode* child = dirNode->Child(); child != nullptr; child = child->Next()) {
        if (child->Attr & kDirAttr) {
            ScanSubdirectory(reader, progress, volume, path, *child, tooDeep);
            continue;
        }
        if (std::optional<arch::ArchiveKind> kind = ArchiveToRead(child->Name.view(), *reader.Settings))
            arch::ReadArchiveDirectory(*kind, volume, path, child, progress);
    }
}

}  // namespace

void ScanDirectory(ReaderState& reader, Progress& progress, CatalogNode* dirNode) {
    std::vector<CatalogNode*> made;
    plat::dos::SearchRec rec;
    // Any search error ends the directory: a failing drive must not keep the loop going.
    int result = plat::dos::FindFirst(reader.SearchPattern.view(), kSearchAttr, rec);
    bool reserveBreak = false;
    while (result == 0) {
        if (ReserveReached()) {
            reserveBreak = true;
            break;
        }
        bool isDir = (rec.Attr & kDirAttr) != 0;
        bool wanted = isDir || FileWanted(rec.Name.view(), *reader.Settings);
        if (wanted && !rec.Name.empty() && rec.Name[0] != '.') {
            CatalogNode* node = NewNode();
            node->Name = rec.Name;
            node->Attr = rec.Attr;
            progress.Step();
            node->Size = isDir ? -1.0 : static_cast<double>(rec.Size);
            node->Date = rec.Date;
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
    if (!reserveBreak && result != 0 && result != plat::dos::err::NoMoreFiles &&
        result != plat::dos::err::FileNotFound) {
        plat::dos::SetIoResult(result);
        progress.DiskError();
    }
}

void ScanTree(ReaderState& reader, Progress& progress, CatalogNode* volume, const Str80& path) {
    TooDeep tooDeep;
    ScanBranch(reader, progress, volume, path, tooDeep);
    // Once for the volume, after the rest of it has been read.
    if (tooDeep.count > 0)
        progress.Notice(std::to_string(tooDeep.count) + " directories too deep to catalog, first: " + tooDeep.first);
}
