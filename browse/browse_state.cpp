#include "browse/browse_state.h"

BrowseFlags Browse;

void ResetBrowseState() {
    CatalogState* catalog = Browse.Catalog;
    DefaultsRecord* settings = Browse.Settings;
    Browse = BrowseFlags{};
    Browse.Catalog = catalog;
    Browse.Settings = settings;
}

void UseBrowseSession(CatalogState& catalog, DefaultsRecord& settings) {
    Browse.Catalog = &catalog;
    Browse.Settings = &settings;
}
