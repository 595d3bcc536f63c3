/*
 * Puts each part of the session back in place and calls HandDown last, after every replacement.
 */
#include "app/app_state.h"

void ResetAppState(Session& session) {
    session.Catalog = CatalogState{};
    ResetBrowseState(session.Browse);
    ResetReaderState(session.Reader);
    session.Printing = PrintStateRecord{};
    session.HandDown();
}
