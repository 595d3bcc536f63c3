// Large aligned blocks of memory, for arenas that hold millions of small records (the
// catalog's nodes). Where the host allows it the block is backed by huge pages, so
// that filling it takes a few page faults instead of hundreds; memory not yet written
// is not resident either way.
#pragma once

#include <cstddef>

namespace plat {

// bytes of memory aligned to align (a power of two, at least a page); throws
// std::bad_alloc when the system gives none. Only the block itself stays mapped.
void* AllocateBlock(std::size_t bytes, std::size_t align);
// Gives back a block of bytes bytes.
void FreeBlock(void* block, std::size_t bytes);

}  // namespace plat
