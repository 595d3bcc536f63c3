#include "catalog/node_arena.h"

#include "catalog/catalog_node.h"
#include "platform/base/memory_block.h"

// A freed node if there is one, else the first slot of a new block.
CatalogNode* NodeArena::TakeAgain() {
    std::byte* place;
    if (freeList_ != 0) {
        place = reinterpret_cast<std::byte*>(At(freeList_));
        std::memcpy(&freeList_, place, sizeof freeList_);
    } else {
        auto number = static_cast<std::uint32_t>(blocks_.size());
        blocks_.emplace_back(static_cast<std::byte*>(plat::AllocateBlock(kBlockBytes, kBlockAlign)));
        std::memcpy(blocks_.back().get(), &number, sizeof number);
        place = blocks_.back().get() + kNodeBytes;
        usedInLast_ = 2;
    }
    ++live_;
    return new (place) CatalogNode{};
}

void NodeArena::BlockFree::operator()(std::byte* p) const { plat::FreeBlock(p, kBlockBytes); }

void NodeArena::Give(CatalogNode* node) {
    NodeIndex index = IndexOf(node);
    node->~CatalogNode();
    std::memcpy(static_cast<void*>(node), &freeList_, sizeof freeList_);
    freeList_ = index;
    if (--live_ == 0) {
        // The first block stays, so that a small catalog made and dropped again and
        // again (a new catalog, a test) does not fault its pages in each time.
        blocks_.resize(1);
        usedInLast_ = 1;
        freeList_ = 0;
    }
}
