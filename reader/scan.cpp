#include <vector>

#include "app/app_state.h"
#include "app/mem_indicator.h"
#include "archive/archive_readers.h"
#include "catalog/catalog_node.h"
#include "catalog/sorted_link.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/video.h"
#include "reader/masks.h"
#include "reader/reader.h"
#include "ui/toolkit.h"

namespace {

constexpr std::int64_t kScanReserve = 5000;
constexpr std::uint8_t kSearchAttr = plat::dos::attr::Hidden | plat::dos::attr::Directory;

bool ReserveReached() { return plat::MemAvail() <= kScanReserve; }

}  // namespace

void ScanDirectory(CatalogNode* dirNode) {
    std::vector<CatalogNode*> made;
    plat::dos::SearchRec rec;
    // Any search error ends the directory: a failing drive must not keep the loop going.
    int result = plat::dos::FindFirst(Names.SearchPattern.view(), kSearchAttr, rec);
    while (result == 0) {
        if (ReserveReached()) break;
        bool isDir = (rec.Attr & kDirAttr) != 0;
        bool wanted = isDir || FileWanted(rec.Name.view());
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
    if (ReserveReached()) App.LowMem = true;
}

void ScanTree(CatalogNode* volume, const Str80& path) {
    CatalogNode* dirNode = NewNode();
    SetComment(dirNode, path.view());
    plat::WriteDirect(24, 15, PadRight(path.view(), 43).view(), plat::TextAttr());
    InsertChild(dirNode, volume);
    ScanDirectory(dirNode);

    for (CatalogNode* child = dirNode->Child(); child != nullptr; child = child->Next()) {
        if (child->Attr & kDirAttr) {
            // A subdirectory that cannot be made current (a link, a pseudo file system,
            // a damaged disk) is skipped instead of reading the parent again.
            if (plat::dos::ChDir(child->Name.view()) != 0) {
                plat::dos::IoResult();
                continue;
            }
            Str80 sub = path;
            sub += "\\";
            sub += child->Name.view();
            ScanTree(volume, sub);
            plat::dos::ChDir("..");
            plat::dos::IoResult();
            continue;
        }
        switch (ArchiveKind(child->Name.view())) {
            case ArchiveType::Arc: ReadArcDirectory(volume, path, child); break;
            case ArchiveType::Zip: ReadZipDirectory(volume, path, child); break;
            case ArchiveType::Lzh: ReadLzhDirectory(volume, path, child); break;
            case ArchiveType::None: break;
        }
    }
}
