// The catalog the program works on, owned by the top level for the whole run.
#pragma once

#include "catalog/catalog_state.h"

extern CatalogState Catalog;

// Restores the run's state to its start-up values (start-up and tests).
void ResetAppState();
