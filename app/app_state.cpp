#include "app/app_state.h"

#include "browse/browse_state.h"
#include "print/print.h"
#include "reader/reader.h"

CatalogState Catalog;

void ResetAppState() {
    Catalog = CatalogState{};
    ResetBrowseState();
    ResetReaderState();
    ResetPrintState();
}
