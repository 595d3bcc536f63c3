// The Update screen's loop: what ends it, and what the last-volume line shows.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/commands.h"
#include "catalog/catalog_node.h"
#include "platform/dos.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_tree.h"

namespace {

class UpdateLoopTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog();
        tree.File("A.TXT");
        plat::dos::MountDrive('E', tree.path());
    }
    void TearDown() override {
        DeleteSubtree(App.CatalogRoot);
        App.CatalogRoot = nullptr;
        plat::dos::ResetDrives();
    }
    TempTree tree;
};

TEST_F(UpdateLoopTest, AnyLetterIsASourceAndEscWithTypeAheadDoesNotClose) {
    bool stillOpen = false;
    Typed("e");
    Check([&] {
        EXPECT_EQ(Text(29, 9, 1), "E");
        Keys("\x1bq");  // Esc arrives with another key right behind it
    });
    Typed("x");  // the next pass dropped the q and waits: a key that does nothing
    Check([&] { stillOpen = true; });
    Typed("\x1b");
    UpdateScreen();
    EXPECT_TRUE(stillOpen);
}

TEST_F(UpdateLoopTest, ALabelPromptLeftWithEscShowsNoLabel) {
    Names.LastVolumeRead = "WORK1";
    Typed("e\r\x1b");
    Check([&] { EXPECT_EQ(Text(29, 8, 12), "<no label>  "); });
    Typed("\x1b");
    UpdateScreen();
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr) << "an unlabelled volume is never added";
    EXPECT_FALSE(App.Modified);
}

}  // namespace
