/*
 * Builds, links, searches and frees the tree of catalog nodes, charging the heap meter a fixed
 * amount per node and per comment and giving it back on release. Siblings are a singly linked list
 * under their parent, so inserting in order and unlinking walk that list. Volumes come and go
 * through LinkVolume and DeleteVolume, which also tell the state's Volumes and VolumesByName;
 * InsertChild and DeleteSubtree tell neither. NewCatalog makes both forget before it replaces the
 * tree.
 */
#include "catalog/catalog_node.h"

#include "catalog/catalog_state.h"
#include "catalog/known_catalog_files.h"
#include "catalog/long_names.h"
#include "platform/base/heap.h"
#include "platform/base/text_case.h"

CatalogNode* NewNode() {
    plat::HeapTake(plat::kNodeBytes);
    return NodeArena::Take();
}

// Only a node's first comment is charged, whatever its length. The handle shares comment_ with
// other bits, which the mask preserves.
void SetComment(CatalogNode* node, std::string_view text) {
    if (!node->HasComment()) plat::HeapTake(plat::kCommentBytes);
    CommentHandle old = node->comment_ & kHandleBits;
    node->comment_ = (node->comment_ & ~kHandleBits) | comment_store::Store(old, text);
}

void FreeComment(CatalogNode* node) {
    if (!node->HasComment()) return;
    comment_store::Free(node->comment_ & kHandleBits);
    node->comment_ &= ~kHandleBits;
    plat::HeapGive(plat::kCommentBytes);
}

// The heap charge moves with the handle, so the meter is not touched for it. from and to must be
// different nodes, or the comment would be freed.
void MoveComment(CatalogNode* from, CatalogNode* to) {
    FreeComment(to);
    to->comment_ |= from->comment_ & kHandleBits;
    from->comment_ &= ~kHandleBits;
}

namespace {

// Children are not followed: the caller must have taken them over first.
void FreeNode(CatalogNode* node) {
    FreeComment(node);
    long_names::Drop(node);
    NodeArena::Give(node);
    plat::HeapGive(plat::kNodeBytes);
}

void Unlink(CatalogNode* node) {
    CatalogNode* parent = node->Parent();
    if (parent == nullptr) return;
    if (parent->Child() == node) {
        parent->SetChild(node->Next());
    } else {
        for (CatalogNode* p = parent->Child(); p != nullptr; p = p->Next()) {
            if (p->Next() == node) {
                p->SetNext(node->Next());
                break;
            }
        }
    }
    node->SetNext(nullptr);
    node->SetParent(nullptr);
}

}  // namespace

// Stops at the first name not below the new one, so an equal name goes behind the new node. In a
// list out of order, K: then B:, a new C: lands before K:.
void InsertChild(CatalogNode* node, CatalogNode* parent) {
    CatalogNode* prev = nullptr;
    CatalogNode* cur = parent->Child();
    while (cur != nullptr && cur->Name.view() < node->Name.view()) {
        prev = cur;
        cur = cur->Next();
    }
    LinkChildAfter(node, parent, prev);
}

void LinkChildAfter(CatalogNode* node, CatalogNode* parent, CatalogNode* prev) {
    node->SetParent(parent);
    if (prev == nullptr) {
        node->SetNext(parent->Child());
        parent->SetChild(node);
    } else {
        node->SetNext(prev->Next());
        prev->SetNext(node);
    }
}

// A hand-edited catalog file may nest without limit, so the subtree is freed without
// recursion: the descendants form one work list, and each node's children are
// spliced in front of the rest of the list before the node itself is freed. Every
// child list is walked once to find its end, so the whole walk is linear.
void DeleteSubtree(CatalogNode* node) {
    if (node == nullptr) return;
    Unlink(node);
    CatalogNode* work = node->Child();
    while (work != nullptr) {
        CatalogNode* cur = work;
        if (CatalogNode* child = cur->Child(); child != nullptr) {
            CatalogNode* last = child;
            while (last->Next() != nullptr) last = last->Next();
            // With A, B on the list and a1, a2 below A, the list becomes a1, a2, B.
            last->SetNext(cur->Next());
            work = child;
        } else {
            work = cur->Next();
        }
        FreeNode(cur);
    }
    FreeNode(node);
}

CatalogNode* FindChild(std::string_view name, CatalogNode* parent) {
    if (parent == nullptr) return nullptr;
    for (CatalogNode* c = parent->Child(); c != nullptr; c = c->Next())
        if (c->Name.view() == name) return c;
    return nullptr;
}

// C:\DATA:\SUB has colons at 1 and 7 and gives C:\DATA:, while DISK001:\UTIL has one and gives
// DISK001:. Without a colon the result is empty.
std::string_view VolumeNameOf(std::string_view path) {
    std::size_t first = path.find(':');
    if (first == std::string_view::npos) return {};
    std::size_t second = path.find(':', first + 1);
    return path.substr(0, (second == std::string_view::npos ? first : second) + 1);
}

namespace {

// A directory node is known by the full path in its comment, not by its name.
CatalogNode* DirNodeIn(CatalogNode* volume, std::string_view path) {
    if (volume == nullptr) return nullptr;
    for (CatalogNode* c = volume->Child(); c != nullptr; c = c->Next())
        if (c->HasComment() && c->Comment() == path) return c;
    return nullptr;
}

// A volume read from a typed path of 12 characters has no room left for its colon
// (D:\SUBDIR\AB): its directories' paths begin with its name and a backslash, or are
// the name itself.
CatalogNode* VolumeStarting(const CatalogNode* root, std::string_view path) {
    for (CatalogNode* v = root->Child(); v != nullptr; v = v->Next()) {
        // The backslash test keeps D:\SUBDIR\AB from claiming D:\SUBDIR\ABC.
        std::string_view name = v->Name.view();
        if (!name.empty() && name.back() != ':' && path.starts_with(name) &&
            (path.size() == name.size() || path[name.size()] == '\\'))
            return v;
    }
    return nullptr;
}

}  // namespace

// The volume named by the colons is tried first; the prefix search runs only when that gives no
// directory. A null root gives null.
CatalogNode* FindDirNode(const CatalogNode* root, std::string_view path) {
    Str80 p = path;
    std::string_view s = p.view();
    if (CatalogNode* dir = DirNodeIn(FindChild(VolumeNameOf(s), const_cast<CatalogNode*>(root)), s)) return dir;
    return root != nullptr ? DirNodeIn(VolumeStarting(root, s), s) : nullptr;
}

void LinkVolume(CatalogState& catalog, CatalogNode* volume) {
    catalog.VolumesByName.Link(catalog.Root, volume);
    catalog.Volumes.Linked(*volume);
}

// Both records are told while the volume can still be read; DeleteSubtree frees it.
void DeleteVolume(CatalogState& catalog, CatalogNode* volume) {
    catalog.Volumes.Leaving(*volume);
    catalog.VolumesByName.Leaving(*volume);
    DeleteSubtree(volume);
}

CatalogNode* FindVolume(CatalogState& catalog, std::string_view name) {
    return catalog.VolumesByName.Find(catalog.Root, name);
}

CatalogState::~CatalogState() { DeleteSubtree(Root); }

void NewCatalog(CatalogState& catalog, std::string_view name) {
    catalog.Volumes.Forget();
    catalog.VolumesByName.Forget();
    if (catalog.Root != nullptr) DeleteSubtree(catalog.Root);
    CatalogNode* root = NewNode();
    root->Name = "root";
    // An empty comment still counts as one and is charged.
    SetComment(root, "");
    catalog.Root = root;
    catalog.Name = name;
    catalog.LowMem = false;
    catalog.Modified = false;
    catalog.Files.Forget();
}
