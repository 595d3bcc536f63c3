#include "catalog/entry_list.h"

#include "catalog/catalog_node.h"

bool IsMarked(const CatalogNode* entry) {
    return !entry->Name.empty() && entry->Name.byte(0) == static_cast<unsigned char>(kDeletedName[0]);
}

bool ListFits(std::int64_t count) { return ListBlockBytes(count) + 1 < plat::MemAvail(); }
