// An entry line is "Attr Size Date" (numbers as a Pascal program reads them, any white
// space between them), one separator character, the comment, next and child flags
// ("T" sets a flag, anything else does not) and up to 12 characters of name; a comment
// line (when the comment flag is set) holds up to 80 characters. Longer names and
// comments are cut, the rest of their line skipped.
//
// A hand-edited file may nest to any depth, so the levels are a stack on the heap
// instead of recursion.
#include "catalog/catalog_lines.h"

namespace {

constexpr std::size_t kNameChars = 12;
constexpr std::size_t kCommentChars = 80;
// In-place parsing wants this much of the file buffered ahead: any line as the writer
// gives it fits, with room to spare.
constexpr std::size_t kLookAhead = 4096;

}  // namespace

CatalogLineReader::CatalogLineReader(CatalogByteSource& in) : text_(in), more_{1} {}

bool CatalogLineReader::ReadEntry(CatalogLine& line) {
    std::string_view buffered = text_.Buffered(kLookAhead);
    const char* from = buffered.data();
    std::string_view plainName;
    EntryFields& f = line.fields_;
    if (const char* next =
            ParsePlainEntry(from, from + buffered.size(), f, plainName, line.digits_, line.digitsHeld_)) {
        line.name = plainName;
        line.readEntry = std::string_view(from, static_cast<std::size_t>(next - from));
        while (!line.readEntry.empty() && (line.readEntry.back() == '\n' || line.readEntry.back() == '\r'))
            line.readEntry.remove_suffix(1);
        text_.PassLine(static_cast<std::size_t>(next - from));
        return true;
    }
    line.readEntry = {};
    line.digitsHeld_ = false;
    if (!text_.LineHasEnd()) return !(cutShort_ = true);
    f.attr = text_.ReadInteger();
    f.size = text_.ReadReal();
    f.date = text_.ReadInteger();
    if (Failed(text_.Code())) return false;
    if (!text_.LineHasEnd()) return !(cutShort_ = true);  // the numbers ran onto a later line
    bool flags[4];                                        // the separator, then the three flags
    for (bool& flag : flags) {
        char c = text_.ReadChar();
        if (c == '\r' || c == TextCursor::kCtrlZ) return !(cutShort_ = true);
        flag = c == 'T';
    }
    f.hasComment = flags[1];
    f.hasNext = flags[2];
    f.hasChild = flags[3];
    line.name = text_.ReadText(kNameChars);
    text_.ReadLn();
    return true;
}

bool CatalogLineReader::ReadComment(CatalogLine& line) {
    const char* before = text_.Buffered(0).data();
    std::string_view buffered = text_.Buffered(kLookAhead);
    const char* from = buffered.data();
    if (from != before) line.readEntry = {};  // the buffer moved under it
    if (const char* next = ParsePlainComment(from, from + buffered.size(), line.comment)) {
        text_.PassLine(static_cast<std::size_t>(next - from));
        return line.hasComment = true;
    }
    line.readEntry = {};
    if (!text_.LineHasEnd()) return !(cutShort_ = true);
    line.comment = text_.ReadText(kCommentChars);
    text_.ReadLn();
    return line.hasComment = true;
}

bool CatalogLineReader::Next(CatalogLine& line) {
    while (!more_.empty() && more_.back() == 0) more_.pop_back();
    if (more_.empty() || cutShort_ || Failed(text_.Code())) return false;
    if (text_.SeekEof()) {
        // An empty file is an empty catalog; any other end here comes too soon.
        if (more_.size() > 1 || nodes_ > 0) complete_ = false;
        more_.clear();
        return false;
    }
    line.depth = more_.size() - 1;
    line.hasComment = false;
    line.comment = {};
    if (!ReadEntry(line)) {
        more_.clear();
        return false;
    }
    ++nodes_;
    const EntryFields& flags = line.fields_;  // the flags only: the numbers may wait
    more_.back() = flags.hasNext ? 1 : 0;
    if (flags.hasComment && !ReadComment(line)) return true;  // the node stays, without its comment
    if (flags.hasChild) more_.push_back(1);
    return true;
}
