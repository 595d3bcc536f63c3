/*
 * Keeps only the addresses of the three objects, so they must outlive their use.
 */
#include "browse/browse_state.h"

void UseBrowseSession(BrowseFlags& browse, CatalogState& catalog, DefaultsRecord& settings,
                      PrintStateRecord& printing) {
    browse.Catalog = &catalog;
    browse.Settings = &settings;
    browse.Printing = &printing;
}
