#include "archive/member_name.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* stored;
    const char* cp437;
};

TEST(MemberName, Utf8NamesBecomeCp437WithAccentsComposed) {
    const NameCase cases[] = {
        {"M\xc3\xbcller.txt", "M\x81ller.txt"},
        {"cafe\xcc\x81.txt", "caf\x82.txt"},                // e and a combining acute, as macOS stores it
        {"la_premiere\xcc\x81.txt", "la_premier\x82.txt"},  // the same after a longer run of ASCII
        {"A\xcc\x8a"
         "B",
         "\x8f"
         "B"},                    // Å from A and a ring
        {"n\xcc\x83", "\xa4"},    // ñ
        {"a\xcc\x83", "_"},       // ã: one letter, which CP437 lacks
        {"x\xcc\x81", "x_"},      // no such letter: the mark alone is lacking
        {"5\xe2\x82\xac", "5_"},  // €
        {"bad\xff"
         "byte",
         "bad_byte"},  // not UTF-8
    };
    for (const NameCase& c : cases) EXPECT_EQ(arch::Cp437NameFromUtf8(c.stored), c.cp437) << c.stored;
}

TEST(MemberName, UnmarkedNamesStayTheirBytesUnlessTheyAreUtf8) {
    EXPECT_EQ(arch::Cp437Name("CAF\x90.TXT"), "CAF\x90.TXT");  // CP437 already: not UTF-8
    EXPECT_EQ(arch::Cp437Name("ma\xc3\xb1"
                              "ana"),
              "ma\xa4"
              "ana");
    EXPECT_EQ(arch::Cp437Name("cafe\xcc\x81"), "caf\x82");
}

}  // namespace
