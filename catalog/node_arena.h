// Where catalog nodes live: blocks of 65,536 nodes each, so that a node is named by
// a 32-bit index (block number, slot) and the links of a node cost 4 bytes each
// instead of 8. Blocks are aligned to a power of two larger than themselves, so the
// block of any node, and with it the node's index, follows from its address.
//
// Freed nodes are kept for reuse; when the last node goes, every block goes back.
// Only the tree's own operations (catalog_tree.cpp) and the catalog file reader take
// and give nodes here.
#pragma once

#include <cstdint>

class CatalogNode;

using NodeIndex = std::uint32_t;  // 0 is no node

namespace node_arena {

// A node with every field cleared. Not charged to the heap budget (NewNode does that).
CatalogNode* Take();
void Give(CatalogNode* node);

CatalogNode* At(NodeIndex index);             // nullptr for 0
NodeIndex IndexOf(const CatalogNode* node);   // 0 for nullptr

// Nodes taken and not given back.
std::int64_t Live();

}  // namespace node_arena
