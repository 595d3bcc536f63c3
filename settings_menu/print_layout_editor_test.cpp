/*
 * Scripts the print layout editor on the headless screen. Most tests queue keys and checks first,
 * then call PrintLayoutEditor, which works through the queue until the closing Esc. A check runs
 * when the editor next waits for a typed key, so it sees the screen as the keys before it left it,
 * and its by-reference captures are still alive. Assertions after the call read what was stored in
 * Defaults.PrintSet. The overlap cases need no keys and call CheckOverlap directly.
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
using plat::kEnter;
using plat::kEsc;

const std::string kUp = ExtKey(plat::scan::Up);
const std::string kDown = ExtKey(plat::scan::Down);

class PrintLayoutEditorTest : public SessionTest {
protected:
    // Every typed key taken, so every screen check has run.
    void TearDown() override { EXPECT_EQ(KeysLeft(), 0u); }
    std::uint8_t Window() const { return Attr(1, 10); }
    std::uint8_t Select() const { return Attr(7, 4); }
    // The letters follow the 16-cell label that starts in column 46, hence column 62. Reading
    // twelve cells also catches a letter left behind by a longer order.
    std::string Order() const { return Text(62, 6, 12); }
    PrintField& Layout(std::size_t k) { return Defaults.PrintSet[k - 1]; }
};

TEST_F(PrintLayoutEditorTest, DrawsTheBoxRowsAndPrintOrder) {
    Check([&] {
        EXPECT_EQ(Text(46, 4, 31), BoxText("┌─────── Print Settings ──────┐"));
        EXPECT_EQ(Text(46, 4, 1), "\xDA");
        EXPECT_EQ(Text(46, 6, 16), "\xB3  Print Order: ");
        EXPECT_EQ(Text(46, 8, 31), "\xB3 Option     Start-Col  Width \xB3");
        EXPECT_EQ(Text(46, 9, 1), "\xC3");
        EXPECT_EQ(Text(46, 18, 1), "\xC0");
        EXPECT_EQ(AttrAt(46, 12), Window());
        EXPECT_EQ(Order(), "F S D C     ");
        EXPECT_EQ(AttrAt(62, 6), Attr(1, 12)) << "light red on the window background";

        EXPECT_EQ(Text(47, 10, 29), "*Filename      5        14   ");
        EXPECT_EQ(AttrAt(47, 10), Select()) << "the bar starts on Filename";
        EXPECT_EQ(AttrAt(75, 10), Select());
        EXPECT_EQ(Text(47, 11, 29), "*Size          20       9    ");
        EXPECT_EQ(AttrAt(47, 11), Window());
        EXPECT_EQ(Text(47, 14, 29), " Volume                      ") << "unselected: label only";
        EXPECT_EQ(Text(47, 16, 29), "*Lines/Page             60   ");

        EXPECT_EQ(Text(1, 23, 64), "<ENTER> selects item    <*> indicates item selected for printing");
        EXPECT_EQ(Row(24), PadRight("  <C>lear item         UP/DN arrow moves bar                       "
                                    "<ESC> to end",
                                    80)
                               .str());
    });
    Typed(kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
}

TEST_F(PrintLayoutEditorTest, BarWrapsAround) {
    Typed(kUp);
    Check([&] {
        EXPECT_EQ(AttrAt(47, 16), Select()) << "up from row 1 goes to row 7";
        EXPECT_EQ(AttrAt(47, 10), Window());
    });
    Typed(kDown);
    Check([&] {
        EXPECT_EQ(AttrAt(47, 10), Select());
        EXPECT_EQ(AttrAt(47, 16), Window());
    });
    Typed(ExtKey(plat::scan::PgDn));
    Check([&] { EXPECT_EQ(AttrAt(47, 10), Select()) << "other extended keys do nothing"; });
    Typed(kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
}

TEST_F(PrintLayoutEditorTest, EnterSelectsARowAndAsksForItsValues) {
    Typed(kDown + kDown + kDown + kDown + kEnter);  // Volume
    Check([&] {
        EXPECT_EQ(Text(1, 23, 24), "Enter new Start-Column: ");
        EXPECT_EQ(Text(47, 14, 1), "*");
        EXPECT_EQ(AttrAt(47, 14), Select());
    });
    Typed("100" + kEnter);
    Check([&] {
        EXPECT_EQ(Text(1, 24, 16), "Enter new size: ");
        EXPECT_EQ(Text(62, 14, 3), "100") << "the typed column is shown";
    });
    Typed("12" + kEnter);
    // Letters are ordered by start column, so V at 100 comes last. Its columns 100 to 111 meet no
    // other selected field, so the help lines return.
    Check([&] {
        EXPECT_EQ(Text(47, 14, 29), "*Volume        100      12   ");
        EXPECT_EQ(Order(), "F S D C V   ");
        EXPECT_EQ(Text(1, 23, 8), "<ENTER> ") << "help lines again, no warning";
    });
    Typed(kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
    EXPECT_EQ(Layout(5).Selected, '*');
    EXPECT_EQ(Layout(5).StartCol, 100);
    EXPECT_EQ(Layout(5).Width, 12);
}

TEST_F(PrintLayoutEditorTest, EmptyEntriesSelectWithColumnOneAndTheOldSize) {
    // Four Downs reach Volume, the first Enter selects it and the other two leave both prompts
    // empty. The start becomes 1, which puts V ahead of Filename at 5, while the size keeps its
    // stored 14.
    Typed(kDown + kDown + kDown + kDown + kEnter + kEnter + kEnter);
    Check([&] {
        EXPECT_EQ(Text(47, 14, 29), "*Volume        1        14   ");
        EXPECT_EQ(Order(), "V F S D C   ");
    });
    Typed(kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
    EXPECT_EQ(Layout(5).StartCol, 1);
    EXPECT_EQ(Layout(5).Width, 14);
}

struct EntryCase {
    std::string start, size;  // as typed, each ended by Enter unless it is Esc
    int startCol, width;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in EntryCase's namespace.
// PrintToString makes keys such as Esc readable in the output.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << "start " << ::testing::PrintToString(c.start) << ", size " << ::testing::PrintToString(c.size) << " -> "
        << c.startCol << "/" << c.width;
}

class LayoutEntry : public PrintLayoutEditorTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LayoutEntry, TakesValidNumbersAndRefusesSizesOutOfRange) {
    const EntryCase& c = GetParam();
    // Esc ends a prompt by itself; an Enter after it would reach the next prompt or the editor and
    // shift the rest of the script.
    auto ended = [](const std::string& s) { return s == kEsc ? s : s + kEnter; };
    // The first Enter opens row 1, Filename. The size prompt has to follow even a start left with
    // Esc, or the closing Esc would stay queued and fail TearDown.
    Typed(kEnter + ended(c.start) + ended(c.size) + kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
    EXPECT_EQ(Layout(1).StartCol, c.startCol);
    EXPECT_EQ(Layout(1).Width, c.width);
    EXPECT_EQ(Layout(1).Selected, '*');
}

// Numbers from 1 to 255 are taken, leading blanks included; a trailing blank or a letter spoils
// the entry. A refused start becomes 1, not Filename's earlier 5, while a refused size keeps the
// earlier 14, so 256 typed twice gives 1 and 14.
INSTANTIATE_TEST_SUITE_P(Entries, LayoutEntry,
                         ::testing::Values(EntryCase{"3", "12", 3, 12}, EntryCase{" 3", " 7", 3, 7},
                                           EntryCase{"1", "1", 1, 1}, EntryCase{"255", "255", 255, 255},
                                           EntryCase{"0", "0", 1, 14}, EntryCase{"256", "256", 1, 14},
                                           EntryCase{"-5", "-5", 1, 14}, EntryCase{"3x", "abc", 1, 14},
                                           EntryCase{"3 ", "9 ", 1, 14}, EntryCase{"", "", 1, 14},
                                           EntryCase{kEsc, kEsc, 1, 14}));

TEST_F(PrintLayoutEditorTest, LinesPerPageAsksOnlyForTheSizeAndCannotBeCleared) {
    Typed(kUp + kEnter);
    Check([&] {
        EXPECT_EQ(Text(1, 23, 80), std::string(80, ' '));
        EXPECT_EQ(Text(1, 24, 16), "Enter new size: ");
    });
    Typed("66" + kEnter + "C");
    Check([&] { EXPECT_EQ(Text(47, 16, 29), "*Lines/Page             66   "); });
    Typed(kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
    EXPECT_EQ(Layout(7).Selected, '*');
    EXPECT_EQ(Layout(7).Width, 66);
}

TEST_F(PrintLayoutEditorTest, ClearRemovesTheValuesAndTheLetter) {
    Typed("c");
    Check([&] {
        EXPECT_EQ(Text(47, 10, 29), " Filename                    ");
        EXPECT_EQ(AttrAt(62, 10), Select());
        EXPECT_EQ(Order(), "S D C       ");
    });
    Typed(kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
    EXPECT_EQ(Layout(1).Selected, ' ');
    EXPECT_EQ(Layout(1).StartCol, 5) << "the values stay in the record";
}

TEST_F(PrintLayoutEditorTest, OverlappingFieldsAreWarnedAboutWithTwoTones) {
    // Size now covers columns 10 to 18, inside Filename's 5 to 18. Both letters stay in the print
    // order.
    Typed(kDown + kEnter + "10" + kEnter + "9" + kEnter);
    Check([&] {
        EXPECT_EQ(Text(1, 23, 63), std::string(9, ' ') + "ERROR:  Two or more fields overlap in current settings");
        EXPECT_EQ(Text(25, 24, 15), "Please REDO ...");
        EXPECT_GE(console_->Bells(), 1);
        EXPECT_EQ(Order(), "F S D C     ");
    });
    Typed(kEsc);
    PrintLayoutEditor(kBuiltInColors, Defaults.PrintSet);
    EXPECT_EQ(Layout(2).StartCol, 10) << "the layout is left as entered";
}

struct OverlapCase {
    int start1, width1, start2, width2;
    char selected2;
    bool overlap;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << "columns " << c.start1 << "+" << c.width1 << " and " << (c.selected2 == '*' ? "" : "unselected ") << c.start2
        << "+" << c.width2 << (c.overlap ? " overlap" : " do not overlap");
}

class Overlap : public PrintLayoutEditorTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, WhenOneSelectedFieldStartsInsideAnother) {
    const OverlapCase& c = GetParam();
    for (std::size_t k = 1; k <= 6; ++k) Layout(k).Selected = ' ';
    Layout(1) = {'*', static_cast<std::int16_t>(c.start1), static_cast<std::int16_t>(c.width1)};
    Layout(3) = {c.selected2, static_cast<std::int16_t>(c.start2), static_cast<std::int16_t>(c.width2)};
    // Selected and spanning columns 1 to 60, so comparing it like a field would make the adjacent
    // pair count as overlapping.
    Layout(7) = {'*', 1, 60};  // lines per page take no part
    EXPECT_EQ(CheckOverlap(kBuiltInColors, Defaults.PrintSet), c.overlap);
    EXPECT_EQ(Text(10, 23, 6) == "ERROR:", c.overlap);
}

// A field covers start to start + width - 1. Width 12 from column 1 ends at 12, just short of 13,
// while width 13 ends on 13 and collides. The next two pairs swap the rows and use equal starts;
// in the last, the second field is unselected and so ignored.
INSTANTIATE_TEST_SUITE_P(Pairs, Overlap,
                         ::testing::Values(OverlapCase{1, 12, 13, 9, '*', false}, OverlapCase{1, 13, 13, 9, '*', true},
                                           OverlapCase{13, 9, 1, 13, '*', true}, OverlapCase{20, 5, 20, 5, '*', true},
                                           OverlapCase{1, 40, 13, 9, ' ', false}));

}  // namespace
