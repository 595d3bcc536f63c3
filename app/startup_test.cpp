/*
 * Plays whole runs of RunDexlo from scripted keys and looks at the screen while the program waits.
 * Typed queues keys and Check queues a look between them, so a test sets up its script first, in
 * the order of the run, and then calls RunDexlo. What the run leaves behind in the session, the
 * screen and the files is checked after it returns.
 */
#include "app/app_test_fixture.h"

#include <filesystem>
#include <new>

#include "app/screen_options.h"
#include "app/signal_exit.h"
#include "catalog/catalog_state.h"
#include "platform/terminal/video.h"
#include "settings/defaults_file.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/session_test.h"

namespace {

class StartUpTest : public AppTest {
protected:
    // Row 8 is the row StartUp hands to ReadCatalog, so the dialog's title is looked for there
    // alone.
    bool ReadDialogShown() const { return Row(8).find(" Read Catalog from disk ") != std::string::npos; }
};

TEST_F(StartUpTest, TitleScreenThenReadDialogThenMenuThenShutdown) {
    Check([&] {
        struct {
            int col;
            std::uint8_t attr;
        } letters[] = {{25, 12}, {33, 11}, {40, 10}, {49, 12}, {56, 11}};
        // Each entry gives a column inside the title and the colour expected there. Blank cells
        // are skipped, since a letter need not fill its column in all five rows.
        for (const auto& l : letters) {
            for (int row = 3; row <= 7; ++row) {
                // Where char is signed, a byte such as 0xC9 would be negative without the cast and
                // fail the comparison with 0xB9.
                auto ch = static_cast<unsigned char>(Text(l.col, row, 1)[0]);
                if (ch != ' ') {
                    EXPECT_GE(ch, 0xB9) << "box drawing at column " << l.col;
                    EXPECT_EQ(AttrAt(l.col, row), l.attr);
                }
            }
        }
        EXPECT_EQ(Text(25, 3, 5), "\xc9\xcd\xcd\xcd\xbb");
        EXPECT_EQ(Text(25, 7, 5), "\xc8\xcd\xcd\xcd\xbc");
        EXPECT_EQ(Text(3, 17, 7), "Notice:");
        EXPECT_EQ(Text(3, 18, 75), "        file with size and date, and the members of the archives on them.  ");
        EXPECT_EQ(AttrAt(3, 17), 14);
        EXPECT_EQ(AttrAt(9, 17), 14);
        EXPECT_EQ(AttrAt(12, 17), 10);
        EXPECT_EQ(AttrAt(11, 20), 10);
        EXPECT_NE(Row(20).substr(2).find_first_not_of(' '), std::string::npos) << "four notice lines";
        EXPECT_EQ(Text(25, 24, 25), "Press any key to continue");
        EXPECT_EQ(AttrAt(25, 24), 15);
        // The mask keeps the three background bits of the attribute: 0x1E would give 0x10, while
        // 0x0E gives 0.
        EXPECT_EQ(AttrAt(1, 1) & 0x70, 0) << "black background";
        EXPECT_FALSE(plat::CursorVisible());
    });
    Typed("w");  // leaves the title screen and is no command and no input
    Check([&] {
        EXPECT_TRUE(ReadDialogShown());
        EXPECT_NE(Row(10).find("CATALOG.CAT"), std::string::npos);
    });
    Typed("\r");  // the default name: the file does not exist
    Check([&] { EXPECT_NE(Row(13).find("New File? (Y/N)"), std::string::npos); });
    Typed("y");
    Check([&] {
        EXPECT_FALSE(ReadDialogShown());
        EXPECT_EQ(Text(1, 23, 6), "  View");
    });
    TypeExit();
    EXPECT_EQ(RunDexlo(session_), 0);
    // A wait too many or too few would show here as a key count that does not come out even.
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Catalog.Name, "CATALOG.CAT");
    ASSERT_NE(Catalog.Root, nullptr);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(AttrAt(1, row), 0x07) << "row " << row;
    }
    EXPECT_TRUE(plat::CursorVisible());
    EXPECT_EQ(plat::CursorCol(), 1);
    EXPECT_EQ(plat::CursorRow(), 1);
}

TEST_F(StartUpTest, ShutdownGivesBackTheFoundColourAndCursorShape) {
    // SaveStartScreen takes the colour from the cell at the cursor, so this one cell decides what
    // ShutDown fills the window with.
    plat::WriteDirect(1, 1, " ", 0x1E);
    plat::SetCursorType(5, 7);
    Typed("x\x1b");  // title screen, then Esc in the Read dialog
    TypeExit();
    RunDexlo(session_);
    EXPECT_EQ(AttrAt(1, 1), 0x1E);
    EXPECT_EQ(AttrAt(80, 24), 0x1E);
    EXPECT_EQ(AttrAt(80, 25), 0x07) << "row 25 is cleared at start, not at the end";
    std::uint8_t start = 0, end = 0;
    plat::GetCursorType(start, end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 7);
}

TEST_F(StartUpTest, CommandLineNameIsUpperCasedAndOffered) {
    Typed("x");
    Check([&] { EXPECT_NE(Row(10).find("MYCAT.CAT"), std::string::npos); });
    Typed("\x1b");  // the empty catalog under that name
    TypeExit();
    RunDexlo(session_, ScreenOptions{.machine = {}, .catalog = "mycat.cat"});
    EXPECT_EQ(Defaults.CatFilename, "MYCAT.CAT");
    EXPECT_EQ(Catalog.Name, "MYCAT.CAT");
    // Neither the name from the command line nor leaving the dialog with Esc counts as a change to
    // the catalog.
    EXPECT_FALSE(Catalog.Modified);
}

TEST_F(StartUpTest, DefaultsFileIsReadBeforeTheTitleScreen) {
    Defaults.TitleScreen = false;
    Defaults.CatFilename = "SAVED.CAT";
    ASSERT_EQ(WriteDefaults(Defaults, "DEXLO.DEF"), plat::dos::Result::Ok);
    // Puts the settings in memory back, so the values checked below can come only from the file
    // that StartUp reads.
    Defaults = BuiltInDefaults();
    Check([&] {
        EXPECT_TRUE(ReadDialogShown()) << "no title screen: the first wait is the Read dialog";
        EXPECT_NE(Row(10).find("SAVED.CAT"), std::string::npos);
    });
    Typed("\x1b");
    TypeExit();
    RunDexlo(session_);
    EXPECT_FALSE(Defaults.TitleScreen);
    EXPECT_EQ(KeysLeft(), 0u);
}

// An allocation the system refuses, in the middle of the run: the terminal is given
// back and the unsaved changes are kept in the recovery file.
TEST_F(StartUpTest, MemoryTheSystemRefusesKeepsTheChangesAndEndsTheRun) {
    Typed("w");  // the title screen
    Typed("\r");
    Typed("y");  // a new catalog
    // Runs while the program waits for a key, so the exception passes up through the menu to the
    // handler in RunDexlo. The node goes in first, to give the recovery file something to hold.
    Check([&] {
        InsertChild(MakeNode("KEPT:", 0x18, 0, 0), Catalog.Root);
        Catalog.Modified = true;
        throw std::bad_alloc();
    });
    Typed("v");
    EXPECT_EQ(RunDexlo(session_), kOutOfMemoryStatus);
    EXPECT_NE(tmp_.Read("CATALOG.RCV").find("KEPT:"), std::string::npos);
    // The new catalog was never saved, so its own file must not appear: the changes go to the
    // recovery file alone.
    EXPECT_FALSE(std::filesystem::exists(tmp_ / "CATALOG.CAT"));
}

}  // namespace
