#include "app/app_state.h"

CatalogState Catalog;
RunNames Names;
BrowseFlags Browse;

void ResetAppState() {
    Catalog = CatalogState{};
    Names = RunNames{};
    Browse = BrowseFlags{};
}
