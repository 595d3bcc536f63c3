/*
 * These tests drive the list's key loop and page drawing with scripted keys, then read the text
 * and colours back from the headless screen. Keys and screen checks are queued before NavigateList
 * or BrowseList is called, because both return only once a key ends them. What is drawn depends on
 * Browse: LastShown remembers the entry that last carried the bar, and PageUnfinished says that a
 * waiting key cut a page short. ShowSelection reads both to choose between drawing a whole page
 * and moving just the bar.
 */
#include "browse/browse_fixture.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

using plat::ExtKey;
using plat::kEnter;
using plat::kEsc;
namespace scan = plat::scan;

class BrowseListTest : public BrowseTest {
protected:
    // One volume V: whose root directory holds F01.TXT ... Fnn.TXT.
    EntryListPtr Files(int n) {
        dir_ = AddNumberedFiles(AddDir(AddVolume("V:"), "V:"), n);
        return ChildList(dir_);
    }
    CatalogNode* dir_ = nullptr;
};

// A movement key may leave sel out of range or on a marked entry; the next ShowSelection clamps
// it, skips forward over marks, then backward if it is still on one. With 28 to 30 marked, Down
// from 27 gives 28, the forward skip stops at 30 and the backward one returns to 27. With 1 and 2
// marked, Up from 3 runs down to 0, is clamped to 1 and skips forward to 3 again.
TEST_F(BrowseListTest, MovementKeysSkipMarkedEntries) {
    struct Case {
        const char* what;
        std::vector<int> marked;
        long long start;
        std::string keys;
        long long expected;
    } cases[] = {
        {"Down", {}, 1, ExtKey(scan::Down), 2},
        {"Down over 5 to 7", {5, 6, 7}, 4, ExtKey(scan::Down), 8},
        {"Down on the last", {}, 30, ExtKey(scan::Down), 30},
        {"Down with all after marked", {28, 29, 30}, 27, ExtKey(scan::Down), 27},
        {"Up on the first unmarked", {1, 2}, 3, ExtKey(scan::Up), 3},
        {"Up over marked", {8, 9}, 10, ExtKey(scan::Up), 7},
        {"PgUp from 13", {}, 13, ExtKey(scan::PgUp), 1},
        {"PgUp before the start", {}, 5, ExtKey(scan::PgUp), 1},
        {"PgDn past the end", {}, 25, ExtKey(scan::PgDn), 30},
        {"PgDn onto marked", {13, 14}, 1, ExtKey(scan::PgDn), 15},
        {"End", {30}, 3, ExtKey(scan::End), 29},
        {"Home", {1}, 20, ExtKey(scan::Home), 2},
        {"several keys", {}, 1, ExtKey(scan::PgDn) + ExtKey(scan::PgDn) + ExtKey(scan::Up), 24},
    };
    for (const Case& c : cases) {
        // Mark renames and flags the nodes themselves, so each case needs a new catalog, or its
        // marks would carry over into the next.
        SetUp();
        EntryListPtr list = Files(30);
        for (int m : c.marked) Mark((*list)[m]);
        long long sel = c.start;
        // The closing x is no movement key, so it ends the loop and comes back upper-cased. By
        // then ShowSelection has already settled sel after the last movement.
        Typed(c.keys + "x");
        EXPECT_EQ(NavigateList(Browse, *list, 1, 1, viewkey::None, sel, ListRedraw::Page), 'X') << c.what;
        EXPECT_EQ(sel, c.expected) << c.what;
        TearDown();
    }
}

TEST_F(BrowseListTest, EditorPageKeysMoveAndComeBack) {
    EntryListPtr list = Files(30);
    long long sel = 10;
    Typed("\x02");
    EXPECT_EQ(NavigateList(Browse, *list, 1, 1, viewkey::None, sel), viewkey::EditDown) << "Ctrl+B";
    EXPECT_EQ(sel, 11);
    EXPECT_EQ(NavigateList(Browse, *list, 1, 1, viewkey::EditUp, sel), viewkey::EditUp) << "performed, not read";
    EXPECT_EQ(sel, 10);
    EXPECT_EQ(BarLine(1, 1), -1) << "the bar is taken off before the key goes back";
}

TEST_F(BrowseListTest, ScreenLayoutOfTheFirstLevel) {
    EntryListPtr list = Files(30);
    // These checks have to run while BrowseList waits for its key, since the Esc typed after them
    // clears the window.
    Check([&] {
        EXPECT_EQ(Text(1, 1, 23), "     Entries:    30    ");
        EXPECT_EQ(AttrAt(1, 1), ScreenColors(kBuiltInColors));
        EXPECT_EQ(Text(60, 2, 10), "Mem Free: ");
        EXPECT_EQ(Text(1, 2, 23), BoxText("┌─────────────────────┐"));
        EXPECT_EQ(Text(1, 3, 23), BoxText("│    1. F01.TXT       │"));
        EXPECT_EQ(Text(1, 14, 23), BoxText("│   12. F12.TXT       │"));
        EXPECT_EQ(Text(1, 15, 23), BoxText("└─────────────────────┘"));
        EXPECT_EQ(AttrAt(1, 2), WindowAttr(kBuiltInColors));
        EXPECT_EQ(AttrAt(2, 3), SelectColors(kBuiltInColors)) << "the bar on entry 1";
        EXPECT_EQ(AttrAt(21, 3), SelectColors(kBuiltInColors));
        EXPECT_EQ(AttrAt(2, 4), WindowAttr(kBuiltInColors));
        EXPECT_EQ(Text(1, 23, 65), "  Info  Comments  Display-dir  Find  Print  Os-shell  Erase-entry");
        EXPECT_EQ(Text(1, 24, 62), "  Sort  Write     Volume-list  Next-find    buffer \x1b\x1a comments");
        EXPECT_EQ(Text(67, 24, 13), "<ESC> to exit");
        EXPECT_EQ(AttrAt(3, 23), Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, MenuHighlights)))
            << "I of Info";
        EXPECT_EQ(AttrAt(52, 24), Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, MenuHighlights)))
            << "the left arrow";
    });
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
    EXPECT_EQ(Text(1, 2, 23), std::string(23, ' ')) << "Esc clears the window";
    // The cleared area reaches down to level + 15, here row 16, one row below the bottom frame
    // line.
    EXPECT_EQ(Text(1, 16, 23), std::string(23, ' '));
    EXPECT_EQ(AttrAt(1, 16) >> 4, Color(kBuiltInColors, ScreenBackground));
}

TEST_F(BrowseListTest, WithinAPageOnlyTheTwoBarLinesAreDrawn) {
    EntryListPtr list = Files(30);
    long long sel = 1;
    // Without a LastShown the page is drawn whole, which gives the sentinel a finished page to
    // overwrite. Later Down goes from 1 to 2, both on the page starting at 1, so no page drawing
    // wipes it out.
    Browse.LastShown.reset();
    ShowSelection(Browse, 1, 1, *list, sel);
    plat::WriteDirect(2, 7, "sentinel", 0x07);  // over entry 5
    Typed(ExtKey(scan::Down));
    Check([&] {
        EXPECT_EQ(Text(2, 7, 8), "sentinel");
        EXPECT_EQ(AttrAt(2, 3), WindowAttr(kBuiltInColors)) << "the old bar line is drawn again";
        EXPECT_EQ(BarLine(1, 1), 1);
    });
    Typed(ExtKey(scan::PgDn));
    Check([&] {
        EXPECT_EQ(LineAt(1, 1, 0), "   13. F13.TXT      ") << "a new page is drawn whole";
        EXPECT_EQ(LineAt(1, 1, 4), "   17. F17.TXT      ");
        EXPECT_EQ(BarLine(1, 1), 1);
    });
    Typed(ExtKey(scan::End));
    Check([&] {
        EXPECT_EQ(LineAt(1, 1, 5), "   30. F30.TXT      ");
        EXPECT_EQ(LineAt(1, 1, 6), std::string(20, ' ')) << "rows after the last entry are empty";
        EXPECT_EQ(BarLine(1, 1), 5);
    });
    Typed("x");
    NavigateList(Browse, *list, 1, 1, viewkey::None, sel);
    EXPECT_EQ(sel, 30);
}

TEST_F(BrowseListTest, PageDrawingStopsForAWaitingKeyAndCatchesUpLater) {
    EntryListPtr list = Files(30);
    Keys("x");
    DrawListPage(Browse, *list, 1, 1, 13);
    EXPECT_EQ(LineAt(1, 1, 0), "   13. F13.TXT      ");
    EXPECT_EQ(Text(2, 5, 20), std::string(20, ' ')) << "the second line is not drawn while a key waits";
    EXPECT_EQ(Text(1, 15, 1), BoxText("└"));
    EXPECT_TRUE(Browse.PageUnfinished);
    // The key must be gone before ShowSelection, or it would cut the new drawing short as well.
    DiscardKeys();
    long long sel = 14;
    Browse.LastShown = 13;  // same page, but the page was left unfinished
    ShowSelection(Browse, 1, 1, *list, sel);
    EXPECT_EQ(LineAt(1, 1, 5), "   18. F18.TXT      ");
    EXPECT_FALSE(Browse.PageUnfinished);
}

TEST_F(BrowseListTest, PageCutShortByKeysDroppedAsTypeAheadIsFinished) {
    EntryListPtr list = Files(1000);
    long long sel = 1;
    std::string burst;
    for (int i = 0; i < 8; ++i) burst += ExtKey(scan::PgDn);
    console_->PushBurst(burst);  // PgDn held: the first moves, the rest are dropped
    Check([&] {
        // The expected lines are built from the list's own entries, because the names are padded
        // to two digits only and need not match the entry numbers among 1000 files.
        for (int k = 0; k < kPageLines; ++k)
            EXPECT_EQ(LineAt(1, 1, k), EntryLineText(13 + k, *(*list)[13 + k])) << "page line " << k;
        EXPECT_EQ(BarLine(1, 1), 0);
    });
    Typed("x");
    EXPECT_EQ(NavigateList(Browse, *list, 1, 1, viewkey::None, sel), 'X');
    EXPECT_EQ(sel, 13);
    EXPECT_FALSE(Browse.PageUnfinished);
}

TEST_F(BrowseListTest, KeyRightAfterADroppedBurstIsReadWithoutAPageDrawnInVain) {
    EntryListPtr list = Files(1000);
    long long sel = 1;
    console_->PushBurst(ExtKey(scan::PgDn) + ExtKey(scan::PgDn));
    // After the second PgDn is dropped, a key arriving at 10 ms falls within the 50 ms of
    // kRepeatGap, so the loop reads it at once and leaves the page unfinished. A clock still at 10
    // ms shows that the rest of the gap was not waited out.
    console_->PushAt(std::chrono::milliseconds(10), "x");  // the key is still held
    EXPECT_EQ(NavigateList(Browse, *list, 1, 1, viewkey::None, sel), 'X');
    EXPECT_EQ(sel, 13);
    EXPECT_EQ(console_->Now(), std::chrono::milliseconds(10));
    EXPECT_TRUE(Browse.PageUnfinished) << "the next page comes with the next key";
}

}  // namespace
