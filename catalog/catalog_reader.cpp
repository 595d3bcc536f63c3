// The lines come from catalog/catalog_lines.h; here they become nodes, each linked
// after the node read before it at its depth, or as the first child of the node read
// last one level up.
#include "catalog/catalog_reader.h"

#include <optional>
#include <vector>

#include "catalog/catalog_lines.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_writer.h"
#include "catalog/companion_file.h"
#include "platform/base/heap.h"

namespace {

constexpr std::int64_t kNodesPerStep = 4096;

}  // namespace

ReadResult ReadCatalogText(CatalogByteSource& in, CatalogNode* parent, Progress& progress,
                           companion::Reader* companion) {
    CatalogLineReader lines(in);
    ReadResult result;
    CatalogNode* tail = parent->Child();
    while (tail != nullptr && tail->Next() != nullptr) tail = tail->Next();
    std::vector<CatalogNode*> last{tail};  // per depth: the node read last there, if any
    // Free heap, followed here rather than asked for at every node: nothing else
    // takes from the heap while the file is read.
    std::int64_t available = plat::MemAvail();
    CatalogLine line;
    while (available > kReadReserve) {
        if (progress.Stopped()) {
            result.stopped = true;
            break;
        }
        if (!lines.Next(line)) break;
        CatalogNode* node = NewNode();
        available -= plat::kNodeBytes;
        CatalogNode* up = line.depth == 0 ? parent : last[line.depth - 1];
        node->SetParent(up);
        if (line.depth < last.size() && last[line.depth] != nullptr)
            last[line.depth]->SetNext(node);
        else
            up->SetChild(node);
        last.resize(line.depth + 1);
        last[line.depth] = node;
        if (++result.nodes % kNodesPerStep == 0) progress.Step();
        node->Name = line.name;
        const EntryFields& f = line.Fields();
        node->Attr = static_cast<std::uint8_t>(f.attr & 0xFF);
        node->Size = f.size;
        node->Date = static_cast<std::uint16_t>(f.date & 0xFFFF);
        if (line.hasComment) {
            SetComment(node, line.comment);
            available -= plat::kCommentBytes;
        }
        if (companion != nullptr && companion->Wanted() == result.nodes) {
            std::optional<std::string_view> comment;
            if (node->HasComment()) comment = node->Comment();
            companion->Offer(node, result.nodes, ParentKey(*node, parent), EntryLine(*node, f.hasNext, f.hasChild),
                             comment);
        }
    }
    result.lowMemory = available <= kReadReserve;
    progress.Step();
    result.code = lines.Code();
    result.line = lines.Line();
    result.cutShort = lines.CutShort();
    result.whole = result.Usable() && !result.stopped && !result.cutShort && lines.Complete() && lines.RestIsBlank();
    if (companion != nullptr) {
        if (result.whole) companion->CatalogEnded(result.nodes);
        result.companionDiffersFrom = companion->DiffersFrom();
    }
    return result;
}
