#include "archive/archive_node.h"

#include <algorithm>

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

void MemberList::Link() {
    if (made_.empty()) return;
    LinkSortedChildren(archive_, made_);
    made_.clear();
}

CatalogNode* NewMember(std::string_view storedName, std::uint8_t attr, std::uint64_t size, std::uint16_t date) {
    Str12 name = storedName;
    // Such bytes are rare: the name is looked through without writing, which keeps its
    // length out of memory, and mended only when it holds one.
    constexpr auto kBreaksLine = [](char c) { return c == '\r' || c == '\n' || c == '\x1a'; };
    if (std::any_of(name.view().begin(), name.view().end(), kBreaksLine))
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
