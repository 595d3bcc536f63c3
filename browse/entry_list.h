// Flat lists of catalog entries for the browser and the listing, addressed 1 to
// Count. A list owns its block, never the nodes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/heap.h"

struct CatalogNode;

struct EntryList {
    std::int64_t Count = 0;
    std::unique_ptr<CatalogNode*[]> Entries;  // Entries[0] is entry 1
    plat::HeapCharge Charge;                  // 2 + 4 x Count bytes

    CatalogNode*& operator[](std::int64_t i) { return Entries[i - 1]; }  // 1-based
    CatalogNode* operator[](std::int64_t i) const { return Entries[i - 1]; }
};
using EntryListPtr = std::unique_ptr<EntryList>;
