// Sort order of entry lists; SortCommand and SortEntryList are in app/commands.h.
#pragma once

struct CatalogNode;

// True when x must come after y. field: F Filename, E Extension, P Path, D Date,
// S Size (any other: false); order: A Ascending, D Descending (which also reverses
// the tie-break on the name).
bool EntryGreater(const CatalogNode* x, const CatalogNode* y, char field, char order);
