#include "catalog/node_arena.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "catalog/catalog_node.h"

namespace node_arena {
namespace {

// An index is the block number above the slot number:
//
//   bits 31..16  block number (position in the block table)
//   bits 15..0   slot in the block; slot 0 of every block holds the block number,
//                so index 0 (block 0, slot 0) never names a node
constexpr unsigned kSlotBits = 16;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
constexpr NodeIndex kSlotMask = static_cast<NodeIndex>(kSlots - 1);
constexpr std::size_t kBlockBytes = kSlots * sizeof(CatalogNode);
constexpr std::size_t kBlockAlign = std::bit_ceil(kBlockBytes);
static_assert(sizeof(NodeIndex) * 8 - kSlotBits <= 16, "block numbers fit the header");

struct BlockFree {
    void operator()(std::byte* p) const { ::operator delete(p, std::align_val_t{kBlockAlign}); }
};
using Block = std::unique_ptr<std::byte, BlockFree>;

struct Arena {
    std::vector<Block> blocks;
    std::size_t usedInLast = kSlots;  // slots handed out in the newest block
    NodeIndex freeList = 0;           // freed nodes, linked through their first bytes
    std::int64_t live = 0;
};
Arena arena;

std::byte* SlotAddress(NodeIndex index) {
    return arena.blocks[index >> kSlotBits].get() + (index & kSlotMask) * sizeof(CatalogNode);
}

// Untouched memory of a fresh block is not made resident until nodes are put there.
void AddBlock() {
    auto number = static_cast<std::uint32_t>(arena.blocks.size());
    arena.blocks.emplace_back(static_cast<std::byte*>(::operator new(kBlockBytes, std::align_val_t{kBlockAlign})));
    std::memcpy(arena.blocks.back().get(), &number, sizeof number);
    arena.usedInLast = 1;
}

}  // namespace

CatalogNode* Take() {
    std::byte* place;
    if (arena.freeList != 0) {
        place = SlotAddress(arena.freeList);
        std::memcpy(&arena.freeList, place, sizeof arena.freeList);
    } else {
        if (arena.usedInLast == kSlots) AddBlock();
        place = arena.blocks.back().get() + arena.usedInLast++ * sizeof(CatalogNode);
    }
    ++arena.live;
    return new (place) CatalogNode{};
}

void Give(CatalogNode* node) {
    NodeIndex index = IndexOf(node);
    node->~CatalogNode();
    std::memcpy(static_cast<void*>(node), &arena.freeList, sizeof arena.freeList);
    arena.freeList = index;
    if (--arena.live == 0) arena = Arena{};
}

CatalogNode* At(NodeIndex index) {
    return index == 0 ? nullptr : std::launder(reinterpret_cast<CatalogNode*>(SlotAddress(index)));
}

NodeIndex IndexOf(const CatalogNode* node) {
    if (node == nullptr) return 0;
    auto address = reinterpret_cast<std::uintptr_t>(node);
    std::uintptr_t base = address & ~std::uintptr_t{kBlockAlign - 1};
    std::uint32_t number;
    std::memcpy(&number, reinterpret_cast<const void*>(base), sizeof number);
    auto slot = static_cast<NodeIndex>((address - base) / sizeof(CatalogNode));
    return number << kSlotBits | slot;
}

std::int64_t Live() { return arena.live; }

}  // namespace node_arena
