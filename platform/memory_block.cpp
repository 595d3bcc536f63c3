#include "platform/memory_block.h"

#include <sys/mman.h>

#include <new>

namespace plat {

void* AllocateBlock(std::size_t bytes, std::size_t align) {
    void* block = ::operator new (bytes, std::align_val_t{align});
    // Only advice: without huge pages the block works the same.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void FreeBlock(void* block, std::size_t align) { ::operator delete (block, std::align_val_t{align}); }

}  // namespace plat
