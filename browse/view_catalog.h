// The View command.
#pragma once

// The View command: every entry of the catalog in the View screen.
struct CatalogState;
struct DefaultsRecord;

void ViewCatalog(CatalogState& catalog, DefaultsRecord& settings);
