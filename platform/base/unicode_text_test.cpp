#include "platform/base/unicode_text.h"

#include <gtest/gtest.h>

namespace {

TEST(UnicodeText, ComposesFoldsAndShowsLongNames) {
    EXPECT_EQ(plat::ComposedNfc("ma\x6E\xCC\x83"
                                "ana"),
              "ma\xC3\xB1"
              "ana");                                    // n + combining tilde
    EXPECT_EQ(plat::ComposedNfc("caf\xE9"), "caf\xE9");  // not UTF-8: as it is
    EXPECT_EQ(plat::FoldedCase("Stranded on TITAN"), "stranded on titan");
    EXPECT_EQ(plat::FoldedCase("SE\xC3\x91OR"), "se\xC3\xB1or");          // Ñ
    EXPECT_EQ(plat::FoldedCase("\xCE\xA3\xCF\x82"), "\xCF\x83\xCF\x83");  // Σ and final ς fold alike
    EXPECT_EQ(plat::ShownUtf8("a\x01\xFF"
                              "b\xC2\x85"),
              "a_\xEF\xBF\xBD"
              "b_");                                                               // control, bad byte, C1
    EXPECT_EQ(plat::Utf8ToCp437Shown("se\xC3\xB1or \xE2\x82\xAC"), "se\xA4or _");  // ñ is 0xA4, no €
    EXPECT_EQ(plat::Latin1ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_TRUE(plat::IsUtf8("se\xC3\xB1or"));
    EXPECT_FALSE(plat::IsUtf8("\xC0\xAF"));  // overlong
}

}  // namespace
