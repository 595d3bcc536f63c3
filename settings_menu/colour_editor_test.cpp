/*
 * Runs the colour editor against a scripted keyboard and inspects the screen and the shared
 * Defaults record. Typed queues keys and Check queues an inspection between them, so each test
 * writes its whole script before it calls ColourEditor. The editor loops until Esc, which is why
 * each script ends with that key. Expectations after the call look at what the editor leaves
 * behind. The parameterised tests send one key each and compare the current item and the first
 * colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/defaults.h"
#include "settings_menu/settings_screens.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

using plat::ExtKey;
using plat::kEsc;

class ColourEditorTest : public SessionTest {
protected:
    // Every typed key taken, so every screen check has run.
    void TearDown() override { EXPECT_EQ(KeysLeft(), 0u); }
    // Reads columns 6 to 23, between "Set: " and the pointer; shorter names come back with
    // trailing blanks, which the expected texts must include.
    std::string ItemShown() const { return Text(6, 21, 18); }
};

TEST_F(ColourEditorTest, DrawsPalettePointerAndHelp) {
    Check([&] {
        EXPECT_EQ(Text(15, 23, 34), "use arrows to select feature/color");
        EXPECT_EQ(Text(65, 24, 13), "<ESC> to exit");
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(Text(24 + 3 * c, 20, 3), "   ");
            // The background is the high half of the attribute byte, so the shift by 4 yields the
            // colour number.
            EXPECT_EQ(AttrAt(25 + 3 * c, 20) >> 4, c) << c;
        }
        for (int c = 8; c < 16; ++c) {
            EXPECT_EQ(Text(24 + 3 * c, 20, 3), BoxText("███"));
            EXPECT_EQ(AttrAt(26 + 3 * c, 20), Attr(0, c)) << c;
        }
        // The label fills 23 columns and the pointer for colour 0 the next two, which makes 25;
        // Screen background therefore has to start as 0.
        EXPECT_EQ(Text(1, 21, 25), BoxText("Set: Screen background ─┘"));
        EXPECT_EQ(AttrAt(1, 21), 0x0F);
        EXPECT_EQ(Text(26, 21, 55), std::string(55, ' '));
        EXPECT_EQ(Text(9, 7, 28), BoxText("┌───── Screen Colors ──────┐"));
    });
    Typed(kEsc);
    ColourEditor(Defaults.Colors);
    // These run after the editor has returned, when the palette and pointer rows must be blank
    // again.
    EXPECT_EQ(Text(1, 20, 80), std::string(80, ' '));
    EXPECT_EQ(Text(1, 21, 80), std::string(80, ' '));
    EXPECT_EQ(AttrAt(40, 20) >> 4, 0) << "cleared on black";
    EXPECT_EQ(AttrAt(40, 21) >> 4, 0);
}

TEST_F(ColourEditorTest, ColoursAndItemsWrapAround) {
    // Screen background starts at 0, so one step left must wrap to 15.
    Typed(ExtKey(plat::scan::Left));
    Check([&] {
        EXPECT_EQ(Defaults.Colors[ScreenBackground], 15);
        EXPECT_EQ(Text(67, 21, 4), BoxText("───┘")) << "the pointer for 15 ends at column 70";
        EXPECT_EQ(Text(71, 21, 10), std::string(10, ' '));
        // Screen text is 15 by default, so background and text now have the same colour.
        EXPECT_EQ(AttrAt(9, 7), Attr(15, 15)) << "the preview shows the new colour";
    });
    Typed(ExtKey(plat::scan::Right));
    Check([&] { EXPECT_EQ(Defaults.Colors[ScreenBackground], 0); });
    Typed(ExtKey(plat::scan::Up));
    Check([&] {
        EXPECT_EQ(ItemShown(), "Menu highlights   ");
        // Menu highlights starts as colour 14, whose swatch begins at column 24 + 42 = 66; the
        // last two pointer cells are 66 and 67.
        EXPECT_EQ(Text(24 + 3 * 14, 21, 2), BoxText("─┘")) << "pointer under yellow";
    });
    Typed(ExtKey(plat::scan::Down));
    Check([&] { EXPECT_EQ(ItemShown(), "Screen background "); });
    // Moves to Screen text and steps its colour from 15 to 0, the wrap in the other direction.
    Typed(ExtKey(plat::scan::Down) + ExtKey(plat::scan::Right));
    Check([&] {
        EXPECT_EQ(ItemShown(), "Screen text       ");
        EXPECT_EQ(Defaults.Colors[ScreenText], 0);
        EXPECT_EQ(AttrAt(9, 7), Attr(0, 0)) << "text as dark as the background: allowed";
    });
    Typed(kEsc);
    ColourEditor(Defaults.Colors);
}

// Plain keys and second codes are compared alike.
struct KeyCase {
    std::string key;
    // Counted from 0 in the order of the names table in the test body.
    int item;    // current item after the key
    // The start value is 0, so 1 means a step forward, 15 a step back and 0 no change.
    int colour;  // colour of Screen background after the key
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case; PrintToString
// makes control bytes in the key readable.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key " << ::testing::PrintToString(c.key) << " -> item " << c.item << ", colour " << c.colour;
}

// Takes the key count check in TearDown from the base fixture, so a case also fails if a key is
// left over.
class ColourKey : public ColourEditorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColourKey, ActsOnTheItemOrItsColour) {
    const KeyCase& c = GetParam();
    Typed(c.key);
    Check([&] {
        static const char* names[] = {"Screen background", "Screen text",       "Window background",
                                      "Window text",       "Select background", "Select text",
                                      "Menu background",   "Menu text",         "Menu highlights"};
        // Padded to the 18 columns that ItemShown returns, otherwise the shorter names would not
        // match.
        EXPECT_EQ(ItemShown(), PadRight(names[c.item], 18).str());
        EXPECT_EQ(Defaults.Colors[ScreenBackground], c.colour);
    });
    Typed(kEsc);
    ColourEditor(Defaults.Colors);
}

// M, K, H and P have the character codes 77, 75, 72 and 80, hence the pairs with ExtKey. Small m
// and p have other codes and must do nothing, which shows that the editor does not convert case.
INSTANTIATE_TEST_SUITE_P(Keys, ColourKey,
                         ::testing::Values(KeyCase{" ", 0, 1}, KeyCase{"M", 0, 1}, KeyCase{ExtKey(77), 0, 1},
                                           KeyCase{"\b", 0, 15}, KeyCase{"K", 0, 15}, KeyCase{ExtKey(75), 0, 15},
                                           KeyCase{"H", 8, 0}, KeyCase{ExtKey(72), 8, 0}, KeyCase{"P", 1, 0},
                                           KeyCase{ExtKey(80), 1, 0}, KeyCase{"m", 0, 0}, KeyCase{"p", 0, 0},
                                           KeyCase{"x", 0, 0}, KeyCase{ExtKey(plat::scan::Home), 0, 0}));

}  // namespace
