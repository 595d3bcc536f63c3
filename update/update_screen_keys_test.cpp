// The Update screen's loop: what ends it, and what the last-volume line shows.
#include <gtest/gtest.h>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos_api/dos.h"
#include "reader/reader.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"
#include "update/update_screen.h"

namespace {

class UpdateLoopTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog(Catalog, Defaults.CatFilename);
        tree.File("A.TXT");
        plat::dos::MountDrive('E', tree.path());
    }
    void TearDown() override { plat::dos::ResetDrives(); }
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
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_TRUE(stillOpen);
}

TEST_F(UpdateLoopTest, ALabelPromptLeftWithEscShowsNoLabel) {
    Reader.LastVolumeRead = "WORK1";
    Typed("e\r\x1b");
    Check([&] { EXPECT_EQ(Text(29, 8, 12), "<no label>  "); });
    Typed("\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(Catalog.Root->Child(), nullptr) << "an unlabelled volume is never added";
    EXPECT_FALSE(Catalog.Modified);
}

}  // namespace
