// Where catalog nodes live: blocks of 65,536 nodes each, so that a node is named by
// a 32-bit index (block number, slot) and a link costs 4 bytes instead of 8. Blocks
// are aligned to a power of two larger than themselves, so the block of any node, and
// with it the node's index, follows from its address.
//
//   index bits 31..16  block number (position in the block table)
//   index bits 15..0   slot in the block; slot 0 of every block holds the block
//                      number, so index 0 (block 0, slot 0) never names a node
//
// That is room for 4G nodes, far beyond what a heap budget admits (DEXLO_HEAP is at
// most 2 GiB, 38 bytes a node). Freed nodes are kept for reuse; when the last node
// goes, every block but the first goes back. Only the tree's own operations
// (catalog_tree.cpp) take and give nodes here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

struct CatalogNode;

using NodeIndex = std::uint32_t;  // 0 is no node

// Take and At are defined after CatalogNode, in catalog/catalog_node.h.
class NodeArena {
public:
    static constexpr std::size_t kNodeBytes = 40;  // sizeof(CatalogNode)

    // A node with every field cleared. Not charged to the heap budget (NewNode does that).
    static CatalogNode* Take();
    static void Give(CatalogNode* node);

    static CatalogNode* At(NodeIndex index);
    // Nodes taken and not given back.
    static std::int64_t Live() { return live_; }
    static NodeIndex IndexOf(const CatalogNode* node) {
        if (node == nullptr) return 0;
        auto address = reinterpret_cast<std::uintptr_t>(node);
        std::uintptr_t base = address & ~std::uintptr_t{kBlockAlign - 1};
        std::uint32_t number;
        std::memcpy(&number, reinterpret_cast<const void*>(base), sizeof number);
        return number << kSlotBits | static_cast<NodeIndex>((address - base) / kNodeBytes);
    }

private:
    static constexpr unsigned kSlotBits = 16;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr NodeIndex kSlotMask = static_cast<NodeIndex>(kSlots - 1);
    static constexpr std::size_t kBlockBytes = kSlots * kNodeBytes;
    static constexpr std::size_t kBlockAlign = std::bit_ceil(kBlockBytes);

    struct BlockFree {
        void operator()(std::byte* p) const;
    };
    using Block = std::unique_ptr<std::byte, BlockFree>;

    // Take from the freed nodes or from a new block.
    static CatalogNode* TakeAgain();

    static inline std::vector<Block> blocks_;
    static inline std::size_t usedInLast_ = kSlots;  // slots handed out in the newest block
    static inline NodeIndex freeList_ = 0;           // freed nodes, linked through their first bytes
    static inline std::int64_t live_ = 0;            // nodes taken and not given back
};
