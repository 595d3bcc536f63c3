// Application-wide state shared by several commands.
#pragma once

#include "catalog/catalog_state.h"
#include "platform/pstring.h"

extern CatalogState Catalog;

// Run-time names and texts set at start-up (the rest of the start-up table).
struct RunNames {
    Str80 ListingFileName = "DEXLO.LST";
    Str13 SearchPattern = "*.*";      // file search pattern of the directory scan
    Str80 LastVolumeRead = "<none>";
    Str80 CommentBuffer;              // comment buffer of the View screen
};
extern RunNames Names;

// Flags of the View screen that live for the whole run.
struct BrowseFlags {
    bool InfoBox = false;         // the Info box is on the screen
    bool DeletesPending = false;  // an entry was marked deleted during this View
    long long LastShown = -12;    // position last drawn with the bar; -12: no page shown
    bool PageUnfinished = false;  // the page drawing stopped for a waiting key
    char LastSearchKind = 0;      // 'F', 'C', 'S' or another code
    // The last search, repeated by Next-find.
    Str80 SearchString;           // the mask (upper-cased), or the free-space text
    Str80 FreeSpaceText;          // the amount as typed (up to 10 characters)
    double FreeSpaceAmount = 0;
};
extern BrowseFlags Browse;

// Restores every global of this file to its start-up value (start-up and tests).
void ResetAppState();
