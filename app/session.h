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

    // The reader and the browser work on this catalog with these settings.
    void HandDown() {
        UseReaderSession(Reader, Catalog, Settings);
        UseBrowseSession(Browse, Catalog, Settings, Printing);
    }
};
