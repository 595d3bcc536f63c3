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

// Directories of one volume that were listed but not entered, of one kind.
struct Skipped {
    long long count = 0;
    std::string first;  // the DOS path of the first one

    void Note(const std::string& path) {
        if (count++ == 0) first = path;
    }
};

// What the scan of one volume did not enter: directories whose DOS path would pass
// the path limit, and real directories the user may not read.
struct NotEntered {
    Skipped tooDeep, unreadable;
};

// The DOS path of the subdirectory name of the current directory, and the length of
// its directory part.
std::string SubdirectoryPath(std::string_view name, std::size_t& dirLength) {
    Str80 current;
    plat::dos::GetDir(0, current);  // "C:\" or "C:\DIR\SUB"
    std::string_view dir = current.view().substr(std::min<std::size_t>(current.size(), 2));
    if (dir == "\\") dir = {};
    std::string path(current.view());
    if (!dir.empty()) path += '\\';
    path += name;
    dirLength = dir.size() + 1 + name.size();
    return path;
}

// The DOS path of the subdirectory name of the current directory, when that path
// would be longer than a drive's directory path may be.
std::optional<std::string> TooDeepPath(std::string_view name) {
    std::size_t length = 0;
    std::string path = SubdirectoryPath(name, length);
    if (length <= plat::dos::kMaxDirPath) return std::nullopt;
    return path;
}

void ScanBranch(CatalogNode* volume, const Str80& path, NotEntered& notEntered);

// Scans the subdirectory child of the current directory, unless it cannot be entered.
void ScanSubdirectory(CatalogNode* volume, const Str80& path, const CatalogNode& child, NotEntered& notEntered) {
    if (std::optional<std::string> deep = TooDeepPath(child.Name.view())) {
        notEntered.tooDeep.Note(*deep);
        return;
    }
    // A subdirectory that cannot be made current (a link, a pseudo file system, a
    // damaged disk, no permission) is skipped instead of reading the parent again.
    // A damaged directory is worth a word, one the user may not read is counted for
    // the volume's notice; links and pseudo file systems are skipped silently.
    if (int code = plat::dos::ChDir(child.Name.view()); code != 0) {
        if (code >= plat::dos::err::ReadError) {
            CheckIo();
        } else {
            plat::dos::IoResult();
            std::size_t length = 0;
            if (plat::dos::UnreadableDirectory(child.Name.view()))
                notEntered.unreadable.Note(SubdirectoryPath(child.Name.view(), length));
        }
        return;
    }
    Str80 sub = path;
    sub += "\\";
    sub += child.Name.view();
    ScanBranch(volume, sub, notEntered);
    plat::dos::ChDir("..");
    plat::dos::IoResult();
}

void ScanBranch(CatalogNode* volume, const Str80& path, NotEntered& notEntered) {
    CatalogNode* dirNode = NewNode();
    SetComment(dirNode, path.view());
    plat::WriteDirect(24, 15, PadRight(path.view(), 43).view(), plat::TextAttr());
    InsertChild(dirNode, volume);
    ScanDirectory(dirNode);

    for (CatalogNode* child = dirNode->Child(); child != nullptr; child = child->Next()) {
        if (child->Attr & kDirAttr) {
            ScanSubdirectory(volume, path, *child, notEntered);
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
    int result = plat::dos::FindFirst(Reader.SearchPattern.view(), kSearchAttr, rec);
    bool reserveBreak = false;
    while (result == 0) {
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
    if (!reserveBreak && result != 0 && result != plat::dos::err::NoMoreFiles &&
        result != plat::dos::err::FileNotFound) {
        plat::dos::SetIoResult(result);
        CheckIo();
    }
}

void ScanTree(CatalogNode* volume, const Str80& path) {
    NotEntered notEntered;
    ScanBranch(volume, path, notEntered);
    // Once for the volume, after the rest of it has been read.
    const Skipped& deep = notEntered.tooDeep;
    if (deep.count > 0)
        ShowAbortNotice(std::to_string(deep.count) + " directories too deep to catalog, first: " + deep.first);
    const Skipped& unreadable = notEntered.unreadable;
    if (unreadable.count > 0)
        ShowAbortNotice(std::to_string(unreadable.count) +
                        " directories could not be read, first: " + unreadable.first);
}
