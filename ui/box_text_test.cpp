/*
 * Checks the glyph conversion byte for byte, then the row builder, including empty ends and a
 * width of 0, which leaves just the two corners with no fill between them.
 */
#include "ui/box_text.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxTextTest, GlyphsBecomeTheirCp437Codes) {
    EXPECT_EQ(BoxText("┌─┬┐│├┼┤└┴┘"), "\xDA\xC4\xC2\xBF\xB3\xC3\xC5\xB4\xC0\xC1\xD9");
    EXPECT_EQ(BoxText("╔═╗║╚╝╠╣"), "\xC9\xCD\xBB\xBA\xC8\xBC\xCC\xB9");
    EXPECT_EQ(BoxText("░█»«"), "\xB0\xDB\xAF\xAE");
    EXPECT_EQ(BoxText("│ Sort: <F>ile │"), "\xB3 Sort: <F>ile \xB3") << "plain text passes unchanged";
}

TEST(BoxTextTest, RuleRepeatsTheFillBetweenItsEnds) {
    EXPECT_EQ(BoxRule("┌", "─", "┐", 3), "\xDA\xC4\xC4\xC4\xBF");
    EXPECT_EQ(BoxRule("│", " ", "│", 2), "\xB3  \xB3");
    EXPECT_EQ(BoxRule("", "─", "", 2), "\xC4\xC4");
    EXPECT_EQ(BoxRule("└", "─", "┘", 0), "\xC0\xD9");
}

}  // namespace
