#include "platform/base/memory_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace plat {
namespace {

std::size_t PageRounded(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocateBlock(std::size_t bytes, std::size_t align) {
    // Mapped with room to align it, and the room given back at once: an aligned
    // allocation from the C library keeps the whole span mapped, which counts against
    // an address-space limit (ulimit -v) at more than twice the block's size.
    const std::size_t size = PageRounded(bytes);
    const std::size_t span = size + align;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* base = static_cast<char*>(mapped);
    const std::size_t lead = (align - (reinterpret_cast<std::uintptr_t>(base) & (align - 1))) & (align - 1);
    char* block = base + lead;
    if (lead > 0) munmap(base, lead);
    if (const std::size_t tail = span - lead - size; tail > 0) munmap(block + size, tail);
    // Only advice: without huge pages the block works the same.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void FreeBlock(void* block, std::size_t bytes) { munmap(block, PageRounded(bytes)); }

}  // namespace plat
