// The catalog being worked on, as every command that reads or changes it sees it. The
// program's top level owns the one instance and hands it to the commands.
#pragma once

#include "platform/pstring.h"

struct CatalogNode;

struct CatalogState {
    CatalogNode* Root = nullptr;
    Str80 Name;             // the catalog file's name
    bool Modified = false;  // changed since it was created, read or written
    bool LowMem = false;    // memory ran low while scanning or reading
};
