/*
 * Tests an entry's erased mark and a list's fit in memory.
 */
#include "catalog/entry_list.h"

#include "catalog/catalog_node.h"

bool IsMarked(const CatalogNode* entry) { return entry->Erased(); }

bool ListFits(std::int64_t count) { return ListBlockBytes(count) + 1 < plat::MemAvail(); }
