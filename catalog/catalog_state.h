// The catalog being worked on, as every command that reads or changes it sees it. The
// catalog layer keeps the one instance of the run, as the lowest layer that needs it;
// the catalog commands themselves are handed it.
#pragma once

#include "platform/pstring.h"

struct CatalogNode;

struct CatalogState {
    CatalogNode* Root = nullptr;
    Str80 Name;             // the catalog file's name
    bool Modified = false;  // changed since it was created, read or written
    bool LowMem = false;    // memory ran low while scanning or reading
};

// The catalog of this run.
extern CatalogState Catalog;
