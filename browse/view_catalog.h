// The View command.
#pragma once

// The View command: every entry of the catalog in the View screen.
struct BrowseFlags;
struct CatalogState;
struct DefaultsRecord;
struct PrintStateRecord;

void ViewCatalog(BrowseFlags& browse, CatalogState& catalog, DefaultsRecord& settings, PrintStateRecord& printing);
