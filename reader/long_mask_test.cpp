#include "reader/long_mask.h"

#include <gtest/gtest.h>

#include "platform/base/unicode_text.h"

namespace {

struct Case {
    const char* mask;
    const char* text;
    bool matches;
};

// Masks against long names, ASCII or not, shorter than a look at 8 bytes and longer.
TEST(LongMask, MatchesWholeNamesFoldedByUnicode) {
    const Case cases[] = {
        {"*titan*", "Stranded on Titan - Episode One.txt", true},
        {"*titan*", "Stranded on Tita - Episode One.txt", false},
        {"*.doc", "se\xC3\xB1or.doc", true},
        {"*.doc", "se\xC3\xB1or.docx", false},
        {"SE\xC3\x91OR.DOC", "se\xC3\xB1or.doc", true},  // Ñ folds to ñ
        {"se?or.doc", "se\xC3\xB1or.doc", true},         // ? is one character, not one byte
        {"se??or.doc", "se\xC3\xB1or.doc", false},
        {"a.txt", "A.TXT", true},
        {"a.txt", "a.txtx", false},
        {"a?txt", "a.txt", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"ab", "a", false},
        {"*ab*", "xaXbx", false},
        {"*ab*", "xxxxxxxxxxxxxxxxxxxAB", true},    // the pair in the last look
        {"*ab*", "xxxxxxxAbxxxxxxxxxxxx", true},    // across the seam of 8-byte looks
        {"*stranded*", "\xC3\xA9 STRANDED", true},  // not ASCII: folded
        {"*k*", "\xE2\x84\xAA", true},              // the Kelvin sign folds to k
        {"k", "\xE2\x84\xAA", true},
        {"*si*", "\xC5\xBF\xC4\xB0", true},  // long s and capital I with dot
        {"*ss*",
         "stra\xC3\x9F"
         "e",
         false},                                   // simple folding: ß stays one letter
        {"*\xCF\x83*", "\xCE\xA3\xCF\x82", true},  // capital and final sigma fold to σ
        {"?.txt", "\xFF.txt", true},               // a byte that is not UTF-8 is one character
        {"*o*", "\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LongMask(c.mask).Matches(c.text), c.matches) << c.mask << " " << c.text;
}

// The masks look for ASCII characters in the bytes of any text; that holds while no
// character beyond ASCII folds into ASCII but these.
TEST(LongMask, OnlyFourCharactersBeyondAsciiFoldIntoIt) {
    std::u32string into;
    for (char32_t c = 0x80; c < 0x110000; ++c)
        if (plat::FoldedChar(c) < 0x80) into += c;
    EXPECT_EQ(into, U"\u0130\u0131\u017F\u212A");
}

}  // namespace
