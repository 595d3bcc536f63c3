// What the View screen keeps for the whole run: its flags, the comment buffer and the
// last search. Only the browser reads and changes it.
#pragma once

#include <optional>

#include "browse/search.h"
#include "platform/base/pstring.h"

struct CatalogState;
struct DefaultsRecord;
struct PrintStateRecord;

struct BrowseFlags {
    // What the browser works on, handed over by its caller (UseBrowseSession).
    CatalogState* Catalog = nullptr;
    DefaultsRecord* Settings = nullptr;
    PrintStateRecord* Printing = nullptr;      // the print command's state, for the Print key
    bool InfoBox = false;                      // the Info box is on the screen
    bool LongNames = false;                    // the lists and the Info box show long names (key L)
    bool DeletesPending = false;               // an entry was marked deleted during this View
    std::optional<long long> LastShown;        // position last drawn with the bar; none: no page shown
    bool PageUnfinished = false;               // the page drawing stopped for a waiting key
    std::optional<SearchKind> LastSearchKind;  // none before the first search
    // The last search, repeated by Next-find.
    Str80 SearchString;   // the mask (upper-cased), or the free-space text
    Str80 NameMaskTyped;  // the last name or comment mask as typed (long names are matched with it)
    Str80 FreeSpaceText;  // the amount as typed (up to 10 characters)
    double FreeSpaceAmount = 0;
    Str80 CommentBuffer;  // the comment copied with "," and put with "."
};

// The catalog the browser shows and changes, and the settings it follows (masks,
// auto-Sort, the print layout) and the print command's state, until another session is
// handed over.
void UseBrowseSession(BrowseFlags& browse, CatalogState& catalog, DefaultsRecord& settings, PrintStateRecord& printing);
