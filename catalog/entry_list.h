// Flat lists of catalog entries, addressed 1 to Count, as the browser builds them and
// the listing prints them. A list owns its block, never the nodes.
//
// The block is charged to the heap budget at its DOS size, 2 + 4 x Count bytes, but
// its length is not held to 16 bits: a list holds as many entries as the budget
// allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/heap.h"

struct CatalogNode;

struct EntryList {
    std::int64_t Count = 0;
    std::unique_ptr<CatalogNode*[]> Entries;  // Entries[0] is entry 1
    plat::HeapCharge Charge;                  // 2 + 4 x Count bytes
    const CatalogNode* Dir = nullptr;         // the node whose entries these are; none for the whole catalog

    CatalogNode*& operator[](std::int64_t i) { return Entries[Slot(i)]; }
    CatalogNode* operator[](std::int64_t i) const { return Entries[Slot(i)]; }

    // Entry i, from 1 to Count, sits in slot i - 1.
    static std::size_t Slot(std::int64_t i) { return static_cast<std::size_t>(i - 1); }
};
using EntryListPtr = std::unique_ptr<EntryList>;

// The name an erased entry carries until the View command ends.
inline constexpr std::string_view kDeletedName =
    "\xAF"
    "DELETED"
    "\xAE";

// True when the entry was marked erased; a name that merely begins with 0xAF is not.
bool IsMarked(const CatalogNode* entry);

// The DOS size of a list block.
constexpr std::int64_t ListBlockBytes(std::int64_t count) { return 2 + 4 * count; }

// The callers' memory rule: the block plus one byte must be less than the free heap.
bool ListFits(std::int64_t count);
