#include "catalog/sorted_link.h"

#include <algorithm>

#include "catalog/catalog_node.h"

void LinkSortedChildren(CatalogNode* parent, std::vector<CatalogNode*>& made) {
    // InsertChild puts a node before the equal names already there: reversed first,
    // the stable sort keeps the newest of equal names in front.
    std::reverse(made.begin(), made.end());
    std::stable_sort(made.begin(), made.end(),
                     [](const CatalogNode* a, const CatalogNode* b) { return a->Name.view() < b->Name.view(); });
    CatalogNode* last = nullptr;
    for (CatalogNode* node : made) {
        node->SetParent(parent);
        if (last == nullptr)
            parent->SetChild(node);
        else
            last->SetNext(node);
        last = node;
    }
    if (last == nullptr)
        parent->SetChild(nullptr);
    else
        last->SetNext(nullptr);
}
