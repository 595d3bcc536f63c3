// One run's state: the catalog, the settings and what the reader, the browser and the
// print command keep from one use to the next. The screen's run and each subcommand
// make one and hand its parts to the commands they call.
#pragma once

#include "browse/browse_state.h"
#include "catalog/catalog_state.h"
#include "print/print.h"
#include "reader/reader.h"
#include "settings/defaults.h"

struct Session {
    CatalogState Catalog;
    DefaultsRecord Settings = BuiltInDefaults();
    ReaderState Reader;
    BrowseFlags Browse;
    PrintStateRecord Printing;

    Session() { HandDown(); }
    // The reader and the browser point into it.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session of the process itself, as the process ends: the system takes the
    // catalog tree back at once, where freeing it node by node would hold up the exit
    // (some 20 ms a million entries). Any other session frees its tree.
    void LeaveToExit() { Catalog.Root = nullptr; }

    // The reader and the browser work on this catalog with these settings.
    void HandDown() {
        UseReaderSession(Reader, Catalog, Settings);
        UseBrowseSession(Browse, Catalog, Settings, Printing);
    }
};
