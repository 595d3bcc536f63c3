#include "app/app_state.h"

#include "browse/browse_state.h"
#include "print/print.h"
#include "reader/reader.h"

void ResetAppState() {
    Catalog = CatalogState{};
    ResetBrowseState();
    ResetReaderState();
    ResetPrintState();
}
