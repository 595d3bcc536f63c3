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
#include "platform/video.h"
#include "reader/masks.h"
#include "reader/reader.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr std::int64_t kScanReserve = 5000;
constexpr std::uint8_t kSearchAttr = plat::dos::attr::Hidden | plat::dos::attr::Directory;

bool ReserveReached() { return plat::MemAvail() <= kScanReserve; }

// What archive listing reports, shown on the reading box and the memory indicator.
class ScanProgress final : public Progress {
public:
    void Step() override { ShowMemFree(); }
    void Directory(std::string_view path) override {
        plat::WriteDirect(24, 15, PadRight(path, 43).view(), plat::TextAttr());
    }
};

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
    (void)plat::dos::GetDir(0, current);  // "C:\" or "C:\DIR\SUB"; the current drive is mounted
    std::string_view dir = current.view().substr(std::min<std::size_t>(current.size(), 2));
    if (dir == "\\") dir = {};
    if (dir.size() + 1 + name.size() <= plat::dos::kMaxDirPath) return std::nullopt;
    std::string path(current.view());
    if (!dir.empty()) path += '\\';
    path += name;
    return path;
}

void ScanBranch(CatalogNode* volume, const Str80& path, TooDeep& tooDeep);

// Scans the subdirectory child of the current directory, unless it cannot be entered.
void ScanSubdirectory(CatalogNode* volume, const Str80& path, const CatalogNode& child, TooDeep& tooDeep) {
    if (std::optional<std::string> deep = TooDeepPath(child.Name.view())) {
        if (tooDeep.count++ == 0) tooDeep.first = *deep;
        return;
    }
    // A subdirectory that cannot be made current (a link, a pseudo file system, a
    // damaged disk) is skipped instead of reading the parent again.
    // A damaged directory is worth a word; the others are skipped silently.
    if (plat::dos::Result r = plat::dos::ChDir(child.Name.view()); Failed(r)) {
        if (plat::dos::Number(r) >= plat::dos::Number(plat::dos::Result::ReadError)) CheckIo(r);
        return;
    }
    Str80 sub = path;
    sub += "\\";
    sub += child.Name.view();
    ScanBranch(volume, sub, tooDeep);
    (void)plat::dos::ChDir("..");  // back from a directory just entered
}

void ScanBranch(CatalogNode* volume, const Str80& path, TooDeep& tooDeep) {
    CatalogNode* dirNode = NewNode();
    SetComment(dirNode, path.view());
    plat::WriteDirect(24, 15, PadRight(path.view(), 43).view(), plat::TextAttr());
    InsertChild(dirNode, volume);
    ScanDirectory(dirNode);

    for (CatalogNode* child = dirNode->Child(); child != nullptr; child = child->Next()) {
        if (child->Attr & kDirAttr) {
            ScanSubdirectory(volume, path, *child, tooDeep);
            continue;
        }
        if (std::optional<arch::ArchiveKind> kind = ArchiveToRead(child->Name.view(), *Reader.Settings)) {
            ScanProgress progress;
            arch::ReadArchiveDirectory(*kind, volume, path, child, progress);
        }
    }
}

}  // namespace

void ScanDirectory(CatalogNode* dirNode) {
    std::vector<CatalogNode*> made;
    plat::dos::SearchRec rec;
    // Any search error ends the directory: a failing drive must not keep the loop going.
    plat::dos::Result result = plat::dos::FindFirst(Reader.SearchPattern.view(), kSearchAttr, rec);
    bool reserveBreak = false;
    while (result == plat::dos::Result::Ok) {
        if (ReserveReached()) {
            reserveBreak = true;
            break;
        }
        bool isDir = (rec.Attr & kDirAttr) != 0;
        bool wanted = isDir || FileWanted(rec.Name.view(), *Reader.Settings);
        if (wanted && !rec.Name.empty() && rec.Name[0] != '.') {
            CatalogNode* node = NewNode();
            node->Name = rec.Name;
            node->Attr = rec.Attr;
            ShowMemFree();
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
    if (ReserveReached()) Reader.Catalog->LowMem = true;
    // A search that ended on damage keeps what it read and tells the user; the rest of
    // the volume is still read.
    if (!reserveBreak && result != plat::dos::Result::NoMoreFiles && result != plat::dos::Result::FileNotFound)
        CheckIo(result);
}

void ScanTree(CatalogNode* volume, const Str80& path) {
    TooDeep tooDeep;
    ScanBranch(volume, path, tooDeep);
    // Once for the volume, after the rest of it has been read.
    if (tooDeep.count > 0)
        ShowAbortNotice(std::to_string(tooDeep.count) + " directories too deep to catalog, first: " + tooDeep.first);
}
