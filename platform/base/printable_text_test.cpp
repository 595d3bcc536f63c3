#include "platform/base/printable_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, ControlsOfBothSetsBecomeUnderscores) {
    struct Case {
        std::string_view text, shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"\x1b[31m", "_[31m"},
        {"a\x7f"
         "b\tc",
         "a_b_c"},
        {"\xc2\x9b"
         "31m",
         "_31m"},                                    // U+009B CSI in UTF-8
        {"\xc2\x80\xc2\x9f\xc2\xa0", "__\xc2\xa0"},  // U+0080, U+009F; U+00A0 stays
        {"\x9b"
         "31m",
         "_31m"},                       // a raw CSI byte
        {"\x85\xa0\xff", "_\xa0\xff"},  // bytes outside UTF-8 above 0x9F stay
        {"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x98\x80"},
        {"\xe2\x80", "\xe2_"},  // a sequence cut short: its bytes stand alone
        {"\xc2", "\xc2"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::Printable(c.text), c.shown) << c.text;
}

// A listing is CP437: 128-159 are letters there (Ç ü é ...), only 0-31 and 127 go.
TEST(Printable, Cp437TextKeepsItsLetters) { EXPECT_EQ(plat::PrintableCp437("\x80\x81\x9b\x1b\x7f"), "\x80\x81\x9b__"); }

}  // namespace
