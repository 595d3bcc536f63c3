// Sort order of entry lists.
#pragma once

#include "catalog/entry_list.h"

struct CatalogNode;

// True when x must come after y. field: F Filename, E Extension, P Path, D Date,
// S Size (any other: false); order: A Ascending, D Descending (which also reverses
// the tie-break on the name).
bool EntryGreater(const CatalogNode* x, const CatalogNode* y, char field, char order);

// The Sort box: asks for the field and the order and sorts list.
void SortCommand(EntryList& list);
void SortEntryList(EntryList& list, char field, char order);
