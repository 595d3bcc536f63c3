// The session the tests of one binary work on, under the names the tests use for its
// parts, and the commands called on it.
#pragma once

#include "app/app_state.h"
#include "app/session.h"
#include "print_box/printer_output.h"
#include "ui/palette.h"
#include "ui/reading_progress.h"

inline Session& TestSession() {
    static Session session;
    return session;
}
inline CatalogState& Catalog = TestSession().Catalog;
inline DefaultsRecord& Defaults = TestSession().Settings;
inline ReaderState& Reader = TestSession().Reader;
inline BrowseFlags& Browse = TestSession().Browse;
inline PrintStateRecord& PrintState = TestSession().Printing;

// What the tests read volumes with: the reading box's progress and notices.
inline ReadingProgress& TestReport() {
    static ReadingProgress report;
    return report;
}

// The test session back to how a run starts, settings included.
inline void ResetAppState() { ResetAppState(TestSession()); }
inline void ResetTestSession() {
    Defaults = BuiltInDefaults();
    ResetAppState();
}
