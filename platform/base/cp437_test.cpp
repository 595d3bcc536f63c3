/*
 * Checks the CP437 tables in both directions and the UTF-8 conversions built on them, with
 * malformed input among the cases.
 */
#include "platform/base/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, EveryCodeHasAPrintableGlyph) {
    for (int code = 0; code < 256; ++code) {
        char32_t ch = plat::Cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << "code " << code;
        // Code 0 shares the blank with 32, so the way back cannot return it.
        if (code != 0) {
            EXPECT_EQ(plat::UnicodeToCp437(ch), code) << "code " << code;
        }
    }
}

TEST(Cp437, KnownGlyphs) {
    // The literals are split because a hex escape takes in each hex digit that follows: the D and
    // E of DELETED would join \xaf.
    EXPECT_EQ(plat::Cp437ToUtf8("\xaf"
                                "DELETED"
                                "\xae"),
              "\xc2\xbb"
              "DELETED"
              "\xc2\xab");
    EXPECT_EQ(plat::Cp437ToUtf8("\xc9\xcd\xbb\xda\xc4\xbf"), "╔═╗┌─┐");
    // The length 4 keeps the leading zero byte, which would otherwise end the text.
    EXPECT_EQ(plat::Cp437ToUtf8(std::string("\x00\x1a\x1b\x7f", 4)), " →←⌂");
    EXPECT_EQ(plat::Cp437ToUnicode(0xFF), U'\u00A0');
}

TEST(Cp437, Utf8InputDropsWhatCp437Lacks) {
    EXPECT_EQ(plat::Utf8ToCp437("Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80!"), "Caf\x82  !");
    EXPECT_EQ(plat::Utf8ToCp437("\xc3"), "");  // cut short
    EXPECT_EQ(plat::Utf8ToCp437("\xe0\x80\xaf"
                                "a"),
              "a");  // overlong
    EXPECT_EQ(plat::Utf8ToCp437("\xff\xfe"
                                "b"),
              "b");  // never valid
    EXPECT_EQ(plat::UnicodeToCp437(U'\u20AC'), -1);
    EXPECT_EQ(plat::UnicodeToCp437(U' '), 32);
}

}  // namespace
