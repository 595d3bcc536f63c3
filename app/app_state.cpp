#include "app/app_state.h"

#include "browse/browse_state.h"
#include "print/print.h"
#include "reader/reader.h"
#include "settings/defaults.h"

void ResetAppState() {
    Catalog = CatalogState{};
    ResetBrowseState();
    ResetReaderState();
    UseBrowseSession(Catalog, Defaults);
    UseReaderSession(Catalog, Defaults);
    ResetPrintState();
}
