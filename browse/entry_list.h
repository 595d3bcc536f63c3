// Building entry lists from the catalog: the children of a node that pass the list
// test, or every entry of the whole catalog.
#pragma once

#include <cstdint>

#include "catalog/entry_list.h"

struct DefaultsRecord;

// Children of node that pass the list test (volumes, or names FileWanted accepts with
// settings' masks).
std::int64_t CountEntries(const DefaultsRecord& settings, const CatalogNode* node);
// A new list of those children in child order; nullptr after the memory message.
EntryListPtr ListEntries(const DefaultsRecord& settings, const CatalogNode* node, std::int64_t count);
// The same over the third level of the whole catalog: every entry of every directory
// node of every volume under root.
std::int64_t CountAllEntries(const DefaultsRecord& settings, const CatalogNode* root);
EntryListPtr ListAllEntries(const DefaultsRecord& settings, const CatalogNode* root, std::int64_t count);
// The whole catalog's list in one walk, counted as it is filled: nullptr when it does
// not fit (ListFits), where CountAllEntries and ListFits stop the View.
EntryListPtr ListWholeCatalog(const DefaultsRecord& settings, const CatalogNode* root);
