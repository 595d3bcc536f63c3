// Flat lists of catalog entries for the browser and the listing, addressed 1 to
// Count. A list owns its block, never the nodes.
//
// The block is charged to the heap budget at its DOS size, 2 + 4 x Count bytes, but
// its length is not held to 16 bits: a list holds as many entries as the budget
// allows.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/heap.h"

struct CatalogNode;

struct EntryList {
    std::int64_t Count = 0;
    std::unique_ptr<CatalogNode*[]> Entries;  // Entries[0] is entry 1
    plat::HeapCharge Charge;                  // 2 + 4 x Count bytes

    CatalogNode*& operator[](std::int64_t i) { return Entries[static_cast<std::size_t>(i - 1)]; }  // 1-based
    CatalogNode* operator[](std::int64_t i) const { return Entries[static_cast<std::size_t>(i - 1)]; }
};
using EntryListPtr = std::unique_ptr<EntryList>;

// The name an erased entry carries until the View command ends.
inline constexpr std::string_view kDeletedName = "\xAF" "DELETED" "\xAE";

// True when the entry was marked erased; a name that merely begins with 0xAF is not.
bool IsMarked(const CatalogNode* entry);

// The callers' memory rule: the block plus one byte must be less than the free heap.
bool ListFits(std::int64_t count);

// Children of node that pass the list test (volumes, or names FileWanted accepts).
std::int64_t CountEntries(const CatalogNode* node);
// A new list of those children in child order; nullptr after the memory message.
EntryListPtr ListEntries(const CatalogNode* node, std::int64_t count);
// The same over the third level of the whole catalog: every entry of every directory
// node of every volume.
std::int64_t CountAllEntries();
EntryListPtr ListAllEntries(std::int64_t count);
