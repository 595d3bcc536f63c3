// A fixture for tests that work on a run's state: the headless screen of ScreenTest and
// a session of the test's own, made fresh for each test, under the names the tests use
// for its parts.
#pragma once

#include <memory>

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
    // A session as a run starts with, settings included (table tests call SetUp again
    // for each case); the one before goes with its catalog tree.
    void ResetSession() {
        std::destroy_at(&session_);
        std::construct_at(&session_);
    }

    Session session_;
    CatalogState& Catalog = session_.Catalog;
    DefaultsRecord& Defaults = session_.Settings;
    ReaderState& Reader = session_.Reader;
    BrowseFlags& Browse = session_.Browse;
    PrintStateRecord& PrintState = session_.Printing;
    // What the tests read volumes with: the reading box's progress and notices.
    ReadingProgress report_{Defaults.Colors};
};
