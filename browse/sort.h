// Sort order of entry lists.
#pragma once

#include <optional>

#include "catalog/entry_list.h"

struct CatalogNode;

enum class SortField { Filename, Extension, Path, Date, Size };
// Descending also reverses the tie-break on the name.
enum class SortOrder { Ascending, Descending };

// The field and the order the Sort box's keys choose (F E P D S, A D); none for
// another key.
std::optional<SortField> SortFieldOfKey(char key);
std::optional<SortOrder> SortOrderOfKey(char key);

// True when x must come after y.
bool EntryGreater(const CatalogNode* x, const CatalogNode* y, SortField field, SortOrder order);

// The Sort box: asks for the field and the order and sorts list.
void SortCommand(EntryList& list);
void SortEntryList(EntryList& list, SortField field, SortOrder order);
