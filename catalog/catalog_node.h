// The catalog tree: one CatalogNode per volume, directory node, archive node and
// entry, owned by its parent's child list. Nodes and comments are made and freed only
// by the operations declared here, which also charge them to the heap budget.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pstring.h"

struct CatalogState;

// The small fields sit together after Name so that a node packs into 56 bytes.
struct CatalogNode {
    Str12 Name;
    std::uint8_t Attr = 0;
    std::uint16_t Date = 0;  // DOS packed date
    CatalogNode* Next = nullptr;
    CatalogNode* Child = nullptr;
    CatalogNode* Parent = nullptr;
    double Size = 0.0;       // whole byte counts; -1 for a subdirectory entry
    Str80* Comment = nullptr;  // present only when the node has a text
};

constexpr std::uint8_t kVolumeAttr = 0x18;
constexpr std::uint8_t kDirAttr = 0x10;

// A fresh node with every field cleared (38 bytes of the heap budget).
CatalogNode* NewNode();
// Gives the node a comment block (81 bytes) holding text, or replaces its text.
void SetComment(CatalogNode* node, std::string_view text);
// Frees the node's comment block; Comment becomes nil.
void FreeComment(CatalogNode* node);
// The node's text (a directory node's is its path); empty without one or without a node.
inline std::string_view CommentText(const CatalogNode* node) {
    return node != nullptr && node->Comment != nullptr ? node->Comment->view() : std::string_view{};
}
// The path text of the directory node an entry sits in.
inline std::string_view ParentPath(const CatalogNode& entry) { return CommentText(entry.Parent); }

void InsertChild(CatalogNode* node, CatalogNode* parent);
void DeleteSubtree(CatalogNode* node);
CatalogNode* FindChild(std::string_view name, CatalogNode* parent);
// The directory or archive node whose path text is path, in its volume under root.
CatalogNode* FindDirNode(const CatalogNode* root, std::string_view path);

// Replaces the catalog by an empty one named name (the cat-Filename setting).
void NewCatalog(CatalogState& catalog, std::string_view name);
