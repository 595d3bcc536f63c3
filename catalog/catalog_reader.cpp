// An entry line is "Attr Size Date" (numbers as a Pascal program reads them, any white
// space between them), one separator character, the comment, next and child flags
// ("T" sets a flag, anything else does not) and up to 12 characters of name; a comment
// line (when the comment flag is set) holds up to 80 characters. Longer names and
// comments are cut, the rest of their line skipped.
//
// A hand-edited file may nest to any depth, so the levels are a stack on the heap
// instead of recursion.
#include "catalog/catalog_reader.h"

#include <vector>

#include "catalog/catalog_node.h"
#include "catalog/plain_lines.h"
#include "catalog/text_cursor.h"
#include "platform/heap.h"

namespace {

constexpr std::size_t kNameChars = 12;
constexpr std::size_t kCommentChars = 80;
constexpr std::int64_t kNodesPerStep = 4096;
// In-place parsing wants this much of the file buffered ahead: any line as the writer
// gives it fits, with room to spare.
constexpr std::size_t kLookAhead = 4096;

void ReadEntry(TextCursor& text, EntryFields& f, Str12& name) {
    std::string_view buffered = text.Buffered(kLookAhead);
    const char* from = buffered.data();
    std::string_view plainName;
    if (const char* next = ParsePlainEntry(from, from + buffered.size(), text.SourceEnded(), f, plainName)) {
        name = plainName;
        text.PassLine(static_cast<std::size_t>(next - from));
        return;
    }
    f.attr = text.ReadInteger();
    f.size = text.ReadReal();
    f.date = text.ReadInteger();
    text.ReadChar();  // the separator
    f.hasComment = text.ReadChar() == 'T';
    f.hasNext = text.ReadChar() == 'T';
    f.hasChild = text.ReadChar() == 'T';
    name = text.ReadText(kNameChars);
    text.ReadLn();
}

void ReadComment(TextCursor& text, CatalogNode* node) {
    std::string_view buffered = text.Buffered(kLookAhead);
    const char* from = buffered.data();
    std::string_view comment;
    if (const char* next = ParsePlainComment(from, from + buffered.size(), text.SourceEnded(), comment)) {
        SetComment(node, comment);
        text.PassLine(static_cast<std::size_t>(next - from));
        return;
    }
    SetComment(node, text.ReadText(kCommentChars));
    text.ReadLn();
}

}  // namespace

ReadResult ReadCatalogText(ByteSource& in, CatalogNode* parent, Progress& progress) {
    TextCursor text(in);
    ReadResult result;
    struct Level {
        CatalogNode* parent;
        CatalogNode* last;  // the node read before at this level
        bool more;          // the next flag of that node
    };
    CatalogNode* last = parent->Child();
    while (last != nullptr && last->Next() != nullptr) last = last->Next();
    std::vector<Level> levels{{parent, last, true}};
    bool complete = true;  // no level was cut short by the end of the text
    // Free heap, followed here rather than asked for at every node: nothing else
    // takes from the heap while the file is read.
    std::int64_t available = plat::MemAvail();
    while (!levels.empty()) {
        Level& level = levels.back();
        bool stop = !level.more || Failed(text.Code()) || result.lowMemory;
        if (!stop && text.SeekEof()) {
            stop = true;
            // An empty file is an empty catalog; any other end here comes too soon.
            if (levels.size() > 1 || result.nodes > 0) complete = false;
        }
        if (stop || available <= kReadReserve) {
            if (available <= kReadReserve) result.lowMemory = true;
            levels.pop_back();
            continue;
        }
        CatalogNode* node = NewNode();
        available -= plat::kNodeBytes;
        node->SetParent(level.parent);
        if (++result.nodes % kNodesPerStep == 0) progress.Step();
        EntryFields f;
        ReadEntry(text, f, node->Name);
        node->Attr = static_cast<std::uint8_t>(f.attr & 0xFF);
        node->Size = f.size;
        node->Date = static_cast<std::uint16_t>(f.date & 0xFFFF);
        if (level.last != nullptr)
            level.last->SetNext(node);
        else
            level.parent->SetChild(node);
        level.last = node;
        level.more = f.hasNext;
        if (Failed(text.Code())) continue;
        if (f.hasComment) {
            ReadComment(text, node);
            available -= plat::kCommentBytes;
        }
        if (f.hasChild && !Failed(text.Code())) levels.push_back({node, nullptr, true});
    }
    progress.Step();
    result.code = text.Code();
    result.line = text.Line();
    result.whole = result.Usable() && complete && text.RestIsBlank();
    return result;
}
