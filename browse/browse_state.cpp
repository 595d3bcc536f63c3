/*
 * Points the browser at a session it does not own; handing over another one leaves the flags and
 * the last search as they were.
 */
#include "browse/browse_state.h"

void ResetBrowseState(BrowseFlags& browse) {
    // Saved because assigning a fresh BrowseFlags nulls all three.
    CatalogState* catalog = browse.Catalog;
    DefaultsRecord* settings = browse.Settings;
    PrintStateRecord* printing = browse.Printing;
    browse = BrowseFlags{};
    browse.Catalog = catalog;
    browse.Settings = settings;
    browse.Printing = printing;
}

void UseBrowseSession(BrowseFlags& browse, CatalogState& catalog, DefaultsRecord& settings,
                      PrintStateRecord& printing) {
    browse.Catalog = &catalog;
    browse.Settings = &settings;
    browse.Printing = &printing;
}
