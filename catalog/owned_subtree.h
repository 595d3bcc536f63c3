// A node not yet linked into the catalog and all below it, freed with its owner unless
// it is handed over (a volume read but not placed, a scratch tree).
#pragma once

#include <memory>

#include "catalog/catalog_node.h"

struct SubtreeDeleter {
    void operator()(CatalogNode* node) const { DeleteSubtree(node); }
};
using OwnedSubtree = std::unique_ptr<CatalogNode, SubtreeDeleter>;

// A new node, owned until it is released into the catalog.
inline OwnedSubtree NewOwnedNode() { return OwnedSubtree(NewNode()); }
