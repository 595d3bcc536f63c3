// A fixture for tests that work on a run's state: the headless screen of ScreenTest and
// a session of the test's own, made fresh for each test, under the names the tests use
// for its parts.
#pragma once

#include "app/app_state.h"
#include "app/session.h"
#include "settings/defaults.h"
#include "tests/support/screen_test.h"
#include "ui/reading_progress.h"

class SessionTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ResetSession();
    }
    // The session back to how a run starts, settings included (table tests call SetUp
    // again for each case).
    void ResetSession() {
        Defaults = BuiltInDefaults();
        ResetAppState(session_);
    }

    Session session_;
    CatalogState& Catalog = session_.Catalog;
    DefaultsRecord& Defaults = session_.Settings;
    ReaderState& Reader = session_.Reader;
    BrowseFlags& Browse = session_.Browse;
    PrintStateRecord& PrintState = session_.Printing;
    // What the tests read volumes with: the reading box's progress and notices.
    ReadingProgress report_;
};
