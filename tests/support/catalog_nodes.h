// Catalog nodes made by hand for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalog_node.h"

// A new node with these fields and, unless comment is nullptr, a comment; linked
// nowhere yet.
inline CatalogNode* MakeNode(std::string_view name, std::uint8_t attr = 0, double size = 0, std::uint16_t date = 0,
                             const char* comment = nullptr) {
    CatalogNode* n = NewNode();
    n->Name = name;
    n->Attr = attr;
    n->Size = size;
    n->Date = date;
    if (comment != nullptr) SetComment(n, comment);
    return n;
}

// A node's comment for assertions: its text, or "<nil>" when it has none.
inline std::string CommentOf(const CatalogNode* n) {
    return n && n->HasComment() ? std::string(n->Comment()) : "<nil>";
}
