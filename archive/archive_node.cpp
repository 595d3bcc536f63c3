#include "archive/archive_node.h"

#include <algorithm>
#include <optional>
#include <string>

#include "archive/member_name.h"
#include "catalog/catalog_node.h"
#include "catalog/progress.h"
#include "catalog/sorted_link.h"

namespace arch {

CatalogNode* AddArchiveNode(CatalogNode* volume, const Str80& path, std::string_view name, Progress& progress) {
    Str80 text = path;
    text += "\\";
    text += name;
    CatalogNode* node = NewNode();
    SetComment(node, text.view());
    progress.Directory(text.view());
    InsertChild(node, volume);
    return node;
}

namespace {

constexpr std::size_t kCommentChars = 80;
constexpr std::string_view kMarkStart = "***";  // the least of a mark that is kept

// Where the mark comment ends with starts, if any: whole, or cut at the comment's
// 80 characters after a blank.
std::optional<std::size_t> MarkAt(std::string_view comment) {
    for (std::string_view mark : {kCorruptedArchive, kCorruptedLzh}) {
        if (comment.ends_with(mark)) return comment.size() - mark.size();
        const std::size_t blank = comment.rfind(" ***");
        if (comment.size() == kCommentChars && blank != std::string_view::npos &&
            comment.size() - blank > kMarkStart.size() && mark.starts_with(comment.substr(blank + 1)))
            return blank + 1;
    }
    return std::nullopt;
}

}  // namespace

void NoteDamage(CatalogNode* entry, std::string_view mark) {
    const std::string_view comment = entry->Comment();
    if (comment.empty()) {
        SetComment(entry, mark);
        return;
    }
    if (MarkAt(comment)) return;
    std::string text(comment);
    text += ' ';
    text += mark;
    text.resize(std::min(text.size(), kCommentChars));
    if (text.size() >= comment.size() + 1 + kMarkStart.size()) SetComment(entry, text);
}

std::string_view WithoutDamageNote(std::string_view comment) {
    const std::optional<std::size_t> at = MarkAt(comment);
    if (!at) return comment;
    std::string_view kept = comment.substr(0, *at);
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return kept;
}

void MemberList::Link() {
    if (made_.empty()) return;
    LinkSortedChildren(archive_, made_);
    made_.clear();
}

CatalogNode* NewMember(std::string_view storedName, std::uint8_t attr, std::uint64_t size, std::uint16_t date) {
    Str12 name = storedName;
    // Such bytes are rare: the name is looked through without writing, which keeps its
    // length out of memory, and mended only when it holds one. Most names hold no
    // control character at all, which two words of the stored bytes tell.
    constexpr auto kBreaksLine = [](char c) { return c == '\r' || c == '\n' || c == '\x1a'; };
    const NameWords words = NameWordsOf(storedName.substr(0, Str12::capacity));
    if ((UnusualByteMarks(words.first) | UnusualByteMarks(words.last)) != 0 &&
        std::any_of(name.view().begin(), name.view().end(), kBreaksLine))
        for (std::size_t i = 0; i < name.size(); ++i)
            if (kBreaksLine(name[i])) name[i] = '_';
    CatalogNode* node = NewNode();
    node->Name = name;
    node->Attr = attr;
    // Sizes are unsigned: a member of 2 GiB or more keeps its size instead of turning
    // negative (and -1 would read as a subdirectory); a double holds them exactly.
    node->Size = static_cast<double>(size);
    node->Date = date;
    return node;
}

Str80 NotCatalogedText(std::string_view name) {
    Str80 msg = "ERROR - contents of ";
    msg += name;
    msg += " not cataloged";
    return msg;
}

Str80 UnableToReadText(std::string_view name) {
    Str80 msg = "Unable to read contents of ";
    msg += name;
    msg += ", however ";
    msg += name;
    msg += " is cataloged.";
    return msg;
}

}  // namespace arch
