// The catalog tree: one CatalogNode per volume, directory node, archive node and
// entry, owned by its parent's child list. Nodes and comments are made and freed only
// by the operations declared here, which also charge them to the heap budget.
//
// A node is 40 bytes: the links are 32-bit indices into the node arena
// (catalog/node_arena.h) and the comment a handle into the comment store
// (catalog/comment_store.h). Links are set only between nodes made by NewNode.
#pragma once

#include <cstdint>
#include <string_view>

#include "catalog/comment_store.h"
#include "catalog/node_arena.h"
#include "platform/base/pstring.h"

struct CatalogState;

struct CatalogNode {
    CatalogNode() = default;
    CatalogNode(const CatalogNode&) = delete;  // a node owns its comment
    CatalogNode& operator=(const CatalogNode&) = delete;

    double Size = 0.0;       // whole byte counts; -1 for a subdirectory entry
    std::uint16_t Date = 0;  // DOS packed date
    std::uint8_t Attr = 0;
    Str12 Name;

    CatalogNode* Next() const { return NodeArena::At(next_); }
    CatalogNode* Child() const { return NodeArena::At(child_); }
    CatalogNode* Parent() const { return NodeArena::At(parent_); }
    void SetNext(const CatalogNode* node) { next_ = NodeArena::IndexOf(node); }
    void SetChild(const CatalogNode* node) { child_ = NodeArena::IndexOf(node); }
    void SetParent(const CatalogNode* node) { parent_ = NodeArena::IndexOf(node); }

    // Whether the node has a comment block, and its text (empty without one).
    bool HasComment() const { return (comment_ & kHandleBits) != 0; }
    std::string_view Comment() const { return comment_store::Text(comment_ & kHandleBits); }

    // Marked erased in the View, which frees it when it ends. The catalog file does
    // not keep the mark.
    bool Erased() const { return (comment_ & kErasedBit) != 0; }
    void MarkErased() { comment_ |= kErasedBit; }

private:
    friend void SetComment(CatalogNode* node, std::string_view text);
    friend void FreeComment(CatalogNode* node);
    friend void MoveComment(CatalogNode* from, CatalogNode* to);

    static constexpr std::uint32_t kErasedBit = ~kHandleBits;

    NodeIndex next_ = 0;
    NodeIndex child_ = 0;
    NodeIndex parent_ = 0;
    std::uint32_t comment_ = 0;  // a CommentHandle, and kErasedBit
};
static_assert(sizeof(CatalogNode) == NodeArena::kNodeBytes);

inline CatalogNode* NodeArena::At(NodeIndex index) {
    if (index == 0) return nullptr;
    std::byte* slot = blocks_[index >> kSlotBits].get() + (index & kSlotMask) * kNodeBytes;
    return std::launder(reinterpret_cast<CatalogNode*>(slot));
}

inline CatalogNode* NodeArena::Take() {
    if (freeList_ != 0 || usedInLast_ == kSlots) return TakeAgain();
    ++live_;
    return new (blocks_.back().get() + usedInLast_++ * kNodeBytes) CatalogNode{};
}

constexpr std::uint8_t kVolumeIdAttr = 0x08;  // the DOS volume-label bit
constexpr std::uint8_t kDirAttr = 0x10;
// A volume node has both bits, so tests for either bit take it as a directory too.
constexpr std::uint8_t kVolumeAttr = kVolumeIdAttr | kDirAttr;

// A fresh node with every field cleared (38 bytes of the heap budget).
CatalogNode* NewNode();
// Gives the node a comment block (81 bytes) holding text (cut to 80), or replaces its text.
void SetComment(CatalogNode* node, std::string_view text);
// Frees the node's comment block; the node has no comment afterwards.
void FreeComment(CatalogNode* node);
// Moves from's comment block to to, freeing whatever to had.
void MoveComment(CatalogNode* from, CatalogNode* to);
// The node's text (a directory node's is its path); empty without one or without a node.
inline std::string_view CommentText(const CatalogNode* node) {
    return node != nullptr ? node->Comment() : std::string_view{};
}
// The path text of the directory node an entry sits in.
inline std::string_view ParentPath(const CatalogNode& entry) { return CommentText(entry.Parent()); }

void InsertChild(CatalogNode* node, CatalogNode* parent);
// Links node into parent's list after prev (first when prev is null).
void LinkChildAfter(CatalogNode* node, CatalogNode* parent, CatalogNode* prev);
void DeleteSubtree(CatalogNode* node);
CatalogNode* FindChild(std::string_view name, CatalogNode* parent);
// The volume a directory path belongs to: up to its second colon when it has two
// (a path volume such as "D:\:"), else up to its first; empty without a colon.
std::string_view VolumeNameOf(std::string_view path);
// The directory or archive node whose path text is path, in its volume under root.
CatalogNode* FindDirNode(const CatalogNode* root, std::string_view path);
// Links volume under the catalog's root, and deletes one of its volumes, keeping the
// numbers of its made-up labels and its volumes by name (CatalogState) up to date.
void LinkVolume(CatalogState& catalog, CatalogNode* volume);
void DeleteVolume(CatalogState& catalog, CatalogNode* volume);
// The catalog's first volume named name, as FindChild under its root finds it.
CatalogNode* FindVolume(CatalogState& catalog, std::string_view name);
// Replaces the catalog by an empty one named name (the cat-Filename setting).
void NewCatalog(CatalogState& catalog, std::string_view name);
