/*
 * Hands out fixed-size slots for comment texts from blocks of 4096 slots per size class. Store
 * takes one through NewSlot, which prefers a freed slot to a fresh one, and Text and Free find it
 * again from the handle through SlotAddress.
 */
#include "catalog/comment_store.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace comment_store {
namespace {

constexpr unsigned kClassShift = 28;
constexpr CommentHandle kSlotMask = (CommentHandle{1} << kClassShift) - 1;
constexpr std::array<std::size_t, 6> kSlotBytes = {0, 16, 32, 48, 64, 81};  // by class
constexpr std::size_t kSlotsPerBlock = 4096;

// Slot layout: byte 0 the length, then the characters. A free slot holds, in its
// first four bytes, the number of the next free slot plus one (0: none).
struct SizeClass {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::uint32_t used = 0;      // slots handed out from the blocks, free or not
    std::uint32_t freeList = 0;  // the first free slot plus one
    std::uint32_t live = 0;
};
std::array<SizeClass, kSlotBytes.size()> classes;

unsigned ClassOf(CommentHandle h) { return h >> kClassShift; }

// Needs a length of at most 80, which Store ensures, or the loop would run past the table. For 20
// characters, 15 is too few and 31 enough: class 2.
unsigned ClassFor(std::size_t length) {
    unsigned c = 1;
    while (kSlotBytes[c] - 1 < length) ++c;
    return c;
}

char* SlotAddress(unsigned c, std::uint32_t slot) {
    return classes[c].blocks[slot / kSlotsPerBlock].get() + (slot % kSlotsPerBlock) * kSlotBytes[c];
}

CommentHandle NewSlot(unsigned c) {
    SizeClass& k = classes[c];
    std::uint32_t slot;
    if (k.freeList != 0) {
        slot = k.freeList - 1;
        std::memcpy(&k.freeList, SlotAddress(c, slot), sizeof k.freeList);
    } else {
        // used is a multiple of 4096 just when the blocks are full, which includes the start with
        // none.
        if (k.used % kSlotsPerBlock == 0)
            k.blocks.push_back(std::make_unique_for_overwrite<char[]>(kSlotsPerBlock * kSlotBytes[c]));
        slot = k.used++;
    }
    ++k.live;
    // Classes start at 1, so even slot 0 gives a nonzero handle.
    return CommentHandle{c} << kClassShift | slot;
}

}  // namespace

CommentHandle Store(CommentHandle old, std::string_view text) {
    text = text.substr(0, kSlotBytes.back() - 1);
    CommentHandle h = old;
    if (h == 0 || kSlotBytes[ClassOf(h)] - 1 < text.size()) {
        h = NewSlot(ClassFor(text.size()));
        Free(old);
    }
    char* slot = SlotAddress(ClassOf(h), h & kSlotMask);
    slot[0] = static_cast<char>(text.size());
    std::copy_n(text.data(), text.size(), slot + 1);
    return h;
}

// The view points into the slot itself, so it holds only until this handle is stored to or freed.
std::string_view Text(CommentHandle handle) {
    if (handle == 0) return {};
    const char* slot = SlotAddress(ClassOf(handle), handle & kSlotMask);
    return {slot + 1, static_cast<unsigned char>(slot[0])};
}

void Free(CommentHandle handle) {
    if (handle == 0) return;
    unsigned c = ClassOf(handle);
    SizeClass& k = classes[c];
    std::uint32_t slot = handle & kSlotMask;
    std::uint32_t link = k.freeList;
    std::memcpy(SlotAddress(c, slot), &link, sizeof link);
    k.freeList = slot + 1;
    // The last free drops the blocks and the free list together, so no link is left into released
    // memory.
    if (--k.live == 0) k = SizeClass{};
}

}  // namespace comment_store
