/*
 * Holds the global catalog; its Root is null until NewCatalog runs.
 */
#include "catalog/catalog_state.h"

CatalogState Catalog;
