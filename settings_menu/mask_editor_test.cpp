/*
 * Drives the mask editor with queued keys and checks the drawn box, the bar, the switch markers
 * and the stored masks. Checks queued between keys see the screen as it is at that point, while
 * expectations after MaskEditor returns see the final Defaults record. The bar is recognised by
 * its colours, because moving it changes no text. Each script ends with an Esc meant for the
 * editor itself, since that key ends its loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "settings/defaults.h"
#include "settings_menu/settings_screens.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

using plat::ExtKey;
using plat::kEnter;
using plat::kEsc;

class MaskEditorTest : public SessionTest {
protected:
    // Every typed key taken, so every screen check has run.
    void TearDown() override { EXPECT_EQ(KeysLeft(), 0u); }
    // The expected window and bar colours are written out as numbers, so they must agree with the
    // default colour set.
    std::uint8_t Window() const { return Attr(1, 10); }
    std::uint8_t Select() const { return Attr(7, 4); }
    // The bytes AF and AE are the » and « of code page 437, the form in which the screen holds
    // them.
    bool Marked(int left, int right) const { return Text(left, 5, 1) == "\xAF" && Text(right, 5, 1) == "\xAE"; }
    bool Unmarked(int left, int right) const { return Text(left, 5, 1) == " " && Text(right, 5, 1) == " "; }
};

TEST_F(MaskEditorTest, DrawsBothListsWithTheBarOnExcludeOne) {
    Check([&] {
        EXPECT_EQ(Text(46, 4, 31), BoxText("┌───────  Mask Settings ──────┐"));
        // Comparing with a raw byte tests the character conversion itself; an expectation built
        // with BoxText would share any mistake in it.
        EXPECT_EQ(Text(46, 4, 1), "\xDA");
        EXPECT_EQ(Text(46, 5, 31), "\xB3    Exclude       Include    \xB3");
        EXPECT_EQ(Text(46, 17, 31), "\xB3      \xAF...\xAE    selected      \xB3");
        EXPECT_EQ(Text(61, 10, 1), "\xB3");
        EXPECT_EQ(Text(46, 16, 1), "\xC3");
        // The mask has five characters and is right-aligned in 12 columns, so seven blanks come
        // first.
        EXPECT_EQ(Text(62, 7, 12), "       *.COM");
        EXPECT_EQ(Text(62, 12, 12), "       *.ZIP");
        EXPECT_EQ(AttrAt(62, 7), Window());
        EXPECT_EQ(Text(49, 7, 12), std::string(12, ' '));
        EXPECT_EQ(AttrAt(49, 7), Select());
        // Column 60 is the last cell of the mask, so the bar must cover the full width from 49.
        EXPECT_EQ(AttrAt(60, 7), Select());
        EXPECT_EQ(AttrAt(49, 8), Window());
        EXPECT_TRUE(Unmarked(50, 58));
        EXPECT_TRUE(Unmarked(64, 72));
        EXPECT_EQ(Text(1, 23, 40), "  Include-list  Exclude-list  Clear item");
        // Reading the whole row also proves that nothing is left after the help text.
        EXPECT_EQ(Row(24), PadRight("  UP/DN arrow moves bar                                          "
                                    "<ESC> to end",
                                    80)
                               .str());
    });
    Typed(kEsc);
    MaskEditor(Defaults);
}

TEST_F(MaskEditorTest, SwitchesShowTheirMarkers) {
    Typed("E");
    Check([&] {
        EXPECT_TRUE(Marked(50, 58));
        EXPECT_TRUE(Unmarked(64, 72));
    });
    // A small letter here, after the capital E, shows that both cases work.
    Typed("i");
    Check([&] {
        // The Exclude markers must stay when the other switch is changed.
        EXPECT_TRUE(Marked(50, 58));
        EXPECT_TRUE(Marked(64, 72));
        EXPECT_EQ(AttrAt(64, 5), Window());
    });
    Typed("E");
    Check([&] {
        EXPECT_TRUE(Unmarked(50, 58));
        EXPECT_TRUE(Marked(64, 72));
    });
    Typed(kEsc);
    MaskEditor(Defaults);
    // The record must agree with the markers: Exclude was switched twice, Include once.
    EXPECT_FALSE(Defaults.ExcludeSwitch);
    EXPECT_TRUE(Defaults.IncludeSwitch);
}

TEST_F(MaskEditorTest, TypedMaskIsUpperCasedAndTheBarMovesOn) {
    // Enter is sent alone so that the check sees the prompt before a mask is typed.
    Typed(kEnter);
    Check([&] {
        EXPECT_EQ(Text(1, 23, 23), "input new mask spec -> ");
        EXPECT_EQ(Text(1, 24, 80), std::string(80, ' '));
    });
    Typed("*.bak" + kEnter);
    Check([&] {
        EXPECT_EQ(Text(49, 7, 12), "       *.BAK");
        EXPECT_EQ(AttrAt(49, 7), Window());
        EXPECT_EQ(AttrAt(49, 8), Select()) << "on to Exclude 2";
    });
    Typed(kEnter + kEnter);         // nothing typed: Exclude 2 unchanged
    Typed(kEnter + " x" + kEnter);  // leading blank: Exclude 3 unchanged
    Typed(kEnter + "a.b" + kEsc);   // Esc: Exclude 4 unchanged
    // The Esc before this one ended the entry line and this one ends the editor; each entry has
    // also moved the bar on by one.
    Typed(kEsc);
    MaskEditor(Defaults);
    EXPECT_EQ(Defaults.MaskSet.Exclude[0], "*.BAK");
    // Indexes 1 to 3 are Exclude 2 to 4. They keep their default of twelve blanks, which differs
    // from an empty string.
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(Defaults.MaskSet.Exclude[i], "            ") << i;
}

TEST_F(MaskEditorTest, ClearEmptiesTheMask) {
    // The bar starts on Exclude 1, so Right takes it to Include 1, the mask that is then cleared.
    Typed(ExtKey(plat::scan::Right) + "C");
    Check([&] {
        EXPECT_EQ(Text(62, 7, 12), std::string(12, ' '));
        EXPECT_EQ(AttrAt(62, 7), Window());
        EXPECT_EQ(AttrAt(62, 8), Select());
    });
    Typed(kEsc);
    MaskEditor(Defaults);
    EXPECT_TRUE(Defaults.MaskSet.Include[0].empty()) << "empty, not twelve blanks";
    // The neighbour must keep its mask although the bar has moved onto it.
    EXPECT_EQ(Defaults.MaskSet.Include[1], "*.EXE");
}

// One script of moves from the starting place, Exclude 1 at column 49, row 7, and the screen cell
// where the bar must end.
struct MoveCase {
    std::string keys;
    int col, row;  // where the bar is afterwards
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << "keys " << ::testing::PrintToString(c.keys) << " -> bar at " << c.col << "," << c.row;
}

class MaskBar : public MaskEditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MaskBar, MovesThroughBothColumns) {
    const MoveCase& c = GetParam();
    Typed(c.keys);
    Check([&] {
        EXPECT_EQ(AttrAt(c.col, c.row), Select());
        int bars = 0;
        // Looks at the first cell of all 18 masks and counts those in the bar colours; a total of
        // 1 proves that the old place was repainted.
        for (int row = 7; row <= 15; ++row)
            for (int col : {49, 62}) bars += AttrAt(col, row) == Select();
        EXPECT_EQ(bars, 1);
    });
    Typed(kEsc);
    MaskEditor(Defaults);
}

// These are strings so that + can join several moves into one script.
const std::string kUp = ExtKey(plat::scan::Up), kDown = ExtKey(plat::scan::Down);
const std::string kLeft = ExtKey(plat::scan::Left), kRight = ExtKey(plat::scan::Right);
const std::string kHome = ExtKey(plat::scan::Home), kEnd = ExtKey(plat::scan::End);

// End, Left, Down goes from item 10 to 9, 18 and 1, which is column 62, row 7. Right, Up goes to 1
// and then 18, column 49, row 15. PgUp has no function here and must leave the bar where it was.
INSTANTIATE_TEST_SUITE_P(Moves, MaskBar,
                         ::testing::Values(MoveCase{kDown, 49, 8}, MoveCase{kUp, 62, 15},  // Exclude 1 up: Include 9
                                           MoveCase{kEnd, 62, 15}, MoveCase{kEnd + kDown, 49, 7},
                                           MoveCase{kEnd + kLeft, 49, 15}, MoveCase{kEnd + kLeft + kDown, 62, 7},
                                           MoveCase{kRight + kUp, 49, 15},
                                           MoveCase{kDown + kDown + kDown + kRight, 62, 10},
                                           MoveCase{kRight + kLeft, 49, 7}, MoveCase{kDown + kRight + kHome, 49, 7},
                                           MoveCase{ExtKey(plat::scan::PgUp), 49, 7}));

}  // namespace
