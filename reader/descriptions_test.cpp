/*
 * Checks both description parsers on CP437 text held in memory, so no catalog, disk or archive is
 * needed.
 */
#include "reader/descriptions.h"

#include <gtest/gtest.h>

// Comparing two vectors finds this operator through the namespace of FileDescription, so it has to
// stay outside the unnamed namespace below.
static bool operator==(const FileDescription& a, const FileDescription& b) {
    return a.name == b.name && a.description == b.description;
}

namespace {

struct Case {
    const char* text;
    std::vector<FileDescription> want;
};

TEST(DescriptIon, LinesGiveNamesAndDescriptions) {
    // The literal with ^Z is split there because the D after it would be read as a hex digit. The
    // last case has a blank after the name but no text, so it is skipped like a name alone.
    const Case cases[] = {
        {"readme.txt Read this first\r\nGAME.EXE  The game\r\n",
         {{"README.TXT", "Read this first"}, {"GAME.EXE", "The game"}}},
        {"\"long name.txt\" With blanks\n", {{"LONG NAME.TXT", "With blanks"}}},
        // 4DOS keeps its own data after ^D; control characters are dropped.
        {"A.TXT Text\x04\xc2"
         "more\nB.TXT Tab\there\n",
         {{"A.TXT", "Text"}, {"B.TXT", "Tab here"}}},
        // names fold as DOS folds them: é is É
        {"caf\x82.txt Menu\n", {{"CAF\x90.TXT", "Menu"}}},
        // No description, no name, an unclosed quote, text after ^Z: skipped.
        {"LONELY.TXT\n\n   \n\"open.txt desc\nC.TXT ok\r\n\x1a"
         "D.TXT gone\n",
         {{"C.TXT", "ok"}}},
        {"X.TXT ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDescriptIon(c.text), c.want) << c.text;
}

TEST(DescriptIon, DescriptionsAreCutToACommentsLength) {
    std::string text = "F.TXT " + std::string(100, 'd');
    std::vector<FileDescription> got = ParseDescriptIon(text);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].description, std::string(80, 'd'));
}

}  // namespace

namespace {

TEST(FileIdDiz, LinesAreJoinedCleanedAndCut) {
    // The tab in the second case vanishes, where DESCRIPT.ION text would get a blank. In the last
    // case the first two lines and their separators take 34 characters, leaving 46 for the third,
    // which is cut inside a word.
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"GAME v1.0\r\n\r\n  by someone  \r\n", "GAME v1.0 by someone"},
        {"Tab\there\x07\nLF only\n\x1a"
         "after the end",
         "Tabhere LF only"},
        {"\r\n \r\n", ""},
        {"GAME v1.0 -\ta fine game\r\n\r\n  by someone  \r\n"
         "Register for more levels. Register for more levels. Register for more levels.\r\n",
         "GAME v1.0 -a fine game by someone Register for more levels. Register for more le"},
    };
    for (const auto& c : cases) EXPECT_EQ(DizComment(c.text), c.want) << c.text;
}

}  // namespace
