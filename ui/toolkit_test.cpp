/*
 * Checks the toolkit against the emulated screen and a scripted keyboard: what WriteAt colours and
 * clears, how the string helpers pad and change case, and what GetKey discards.
 */
#include "ui/toolkit.h"

#include "platform/terminal/video.h"
#include "tests/support/screen_test.h"

namespace {

class ToolkitTest : public ScreenTest {};

TEST_F(ToolkitTest, WriteAtHighlightsCommandLetters) {
    WriteAt(kBuiltInColors, 1, 24, "  Read  Write");
    const std::uint8_t text = Attr(3, 10), high = Attr(3, 14);
    EXPECT_EQ(Text(1, 24, 13), "  Read  Write");
    EXPECT_EQ(AttrAt(3, 24), high);  // R
    EXPECT_EQ(AttrAt(4, 24), text);  // e
    EXPECT_EQ(AttrAt(9, 24), high);  // W
    EXPECT_EQ(AttrAt(1, 24), text);  // blank
    // The text ends in column 13, leaving columns 14 to 80, which is 67 blanks.
    EXPECT_EQ(Text(14, 24, 67), std::string(67, ' '));
    EXPECT_EQ(AttrAt(40, 24), text) << "rest of row cleared in the menu colours";
}

TEST_F(ToolkitTest, WriteAtReachingColumn80ClearsNothing) {
    // Filling the row first makes any stray clearing visible.
    plat::WriteDirect(1, 23, std::string(80, 'x'), 0x07);
    WriteAt(kBuiltInColors, 71, 23, "0123456789");
    EXPECT_EQ(Text(71, 23, 10), "0123456789");
    EXPECT_EQ(Text(70, 23, 1), "x");
}

TEST_F(ToolkitTest, PadAndCase) {
    EXPECT_EQ(PadRight("ABC", 5), "ABC  ");
    EXPECT_EQ(PadRight("ABCDEFGH", 5), "ABCDE");
    EXPECT_EQ(PadRight("ABC", 0), "");
    EXPECT_EQ(PadLeft("ABC", 5), "  ABC");
    // Text that is too long stays whole here, whereas PadRight cuts it.
    EXPECT_EQ(PadLeft("ABCDEF", 3), "ABCDEF");
    EXPECT_EQ(UpperCase("a\x82z"), "A\x82Z");
    EXPECT_EQ(UpCaseChar('\x82'), '\x90');
    EXPECT_EQ(UpCaseChar('\x83'), 'A');
}

TEST_F(ToolkitTest, GetKeyDropsTypeAhead) {
    Keys("abc");
    // All three keys are dropped, so the final read finds the script empty and throws.
    EXPECT_THROW(GetKey(), plat::ScriptExhausted);
}

}  // namespace
