// Searching entry lists; the state of the last search is in Browse
// (browse/browse_state.h).
#pragma once

#include "catalog/entry_list.h"

#include <optional>
#include <string_view>

struct BrowseFlags;

// What Find searches: names or comments for a mask, or volumes for free space.
enum class SearchKind { Filenames, Comments, FreeSpace };

// A free-space amount as typed: a decimal number, blanks around it allowed. False
// for an empty text, letters or the Esc text.
bool ParseAmount(std::string_view text, double& amount);

// Find: asks what to search for; the position found, or sel.
long long FindCommand(BrowseFlags& browse, EntryList& list, long long sel);
// The first entry after start that the last search matches; start when there is
// none, or no search to repeat (no kind).
long long SearchList(BrowseFlags& browse, EntryList& list, long long start, std::optional<SearchKind> kind);
