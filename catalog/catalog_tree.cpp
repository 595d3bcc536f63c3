#include "catalog/catalog_node.h"

#include "catalog/catalog_state.h"
#include "platform/heap.h"

CatalogNode* NewNode() {
    plat::HeapTake(plat::kNodeBytes);
    return new CatalogNode{};
}

void SetComment(CatalogNode* node, std::string_view text) {
    if (node->Comment == nullptr) {
        plat::HeapTake(plat::kCommentBytes);
        node->Comment = new Str80{};
    }
    *node->Comment = text;
}

void FreeComment(CatalogNode* node) {
    if (node->Comment == nullptr) return;
    delete node->Comment;
    node->Comment = nullptr;
    plat::HeapGive(plat::kCommentBytes);
}

namespace {

void FreeNode(CatalogNode* node) {
    FreeComment(node);
    delete node;
    plat::HeapGive(plat::kNodeBytes);
}

void Unlink(CatalogNode* node) {
    CatalogNode* parent = node->Parent;
    if (parent == nullptr) return;
    if (parent->Child == node) {
        parent->Child = node->Next;
    } else {
        for (CatalogNode* p = parent->Child; p != nullptr; p = p->Next) {
            if (p->Next == node) {
                p->Next = node->Next;
                break;
            }
        }
    }
    node->Next = nullptr;
    node->Parent = nullptr;
}

}  // namespace

void InsertChild(CatalogNode* node, CatalogNode* parent) {
    node->Parent = parent;
    CatalogNode* prev = nullptr;
    CatalogNode* cur = parent->Child;
    while (cur != nullptr && cur->Name.view() < node->Name.view()) {
        prev = cur;
        cur = cur->Next;
    }
    if (prev == nullptr) {
        node->Next = parent->Child;
        parent->Child = node;
    } else {
        node->Next = prev->Next;
        prev->Next = node;
    }
}

// A hand-edited catalog file may nest without limit, so the subtree is freed without
// recursion: the descendants form one work list, and each node's children are
// spliced in front of the rest of the list before the node itself is freed. Every
// child list is walked once to find its end, so the whole walk is linear.
void DeleteSubtree(CatalogNode* node) {
    if (node == nullptr) return;
    Unlink(node);
    CatalogNode* work = node->Child;
    while (work != nullptr) {
        CatalogNode* cur = work;
        if (cur->Child != nullptr) {
            CatalogNode* last = cur->Child;
            while (last->Next != nullptr) last = last->Next;
            last->Next = cur->Next;
            work = cur->Child;
        } else {
            work = cur->Next;
        }
        FreeNode(cur);
    }
    FreeNode(node);
}

CatalogNode* FindChild(std::string_view name, CatalogNode* parent) {
    if (parent == nullptr) return nullptr;
    for (CatalogNode* c = parent->Child; c != nullptr; c = c->Next)
        if (c->Name.view() == name) return c;
    return nullptr;
}

CatalogNode* FindDirNode(const CatalogNode* root, std::string_view path) {
    Str80 p = path;
    std::string_view s = p.view();
    std::size_t first = s.find(':');
    std::string_view volume;
    if (first != std::string_view::npos) {
        std::size_t second = s.find(':', first + 1);
        volume = s.substr(0, (second != std::string_view::npos ? second : first) + 1);
    }
    CatalogNode* vol = FindChild(volume, const_cast<CatalogNode*>(root));
    if (vol == nullptr) return nullptr;
    for (CatalogNode* c = vol->Child; c != nullptr; c = c->Next)
        if (c->Comment != nullptr && c->Comment->view() == s) return c;
    return nullptr;
}

void NewCatalog(CatalogState& catalog, std::string_view name) {
    if (catalog.Root != nullptr) DeleteSubtree(catalog.Root);
    CatalogNode* root = NewNode();
    root->Name = "root";
    SetComment(root, "");
    catalog.Root = root;
    catalog.Name = name;
    catalog.Modified = false;
    catalog.LowMem = false;
}
