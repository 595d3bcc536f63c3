#include "reader/masks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reader/name_mask.h"
#include "settings/defaults.h"

namespace {

struct MatchCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(WildMatch, Cases) {
    const MatchCase cases[] = {
        {"README", "*.*", false},  {"A.TXT", "*.*", true},   {"A.C", "*.C", true},
        {"XABAB", "*AB", false},   {"XAB", "*AB", true},     {"ABC", "A?C", true},
        {"AC", "A?C", false},      {"ABC", "a*", false},     {"AB", "AB??", true},
        {"ABC", "AB??", true},     {"ABCDE", "AB??", false}, {"A", "*?", true},
        {"AB", "*?", false},       {"", "*", true},          {"", "?", true},
        {"", "*?*", true},         {"", "A", false},         {"ABC", "            ", false},
        {"A.BAK", "*.BAK", true},  {"LONG.C", "*.?", true},  {"FOO.BAR", "F*.*R", true},
        {"FOO.BAR", "F*O", false}, {"ABCABC", "*C*C", true},
    };
    for (const auto& c : cases) EXPECT_EQ(WildMatch(c.name, c.mask), c.matches) << c.name << " vs " << c.mask;
}

// Mask and name are both folded by the upper-case table of DOS names.
TEST(NameMatches, FoldsBothSides) {
    const MatchCase cases[] = {
        {"readme.txt", "*.TXT", true},
        {"README.TXT", "*.txt", true},
        {"CAF\x90.TXT", "*\x82*", true},     // é finds É
        {"caf\x82.txt", "CAF\x90.*", true},  // and É finds é
        {"M\x81LLER", "M\x9aLLER", true},    // ü Ü
        {"\x85", "A", true},                 // à folds to A, as DOS folds it
        {"CAFE.TXT", "*\x82*", false},       // é is no E
        {"\x91", "\x92", true},              // æ Æ
        {"\xe1", "\xe1", true},              // ß has no capital
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameMatches(c.name, c.mask), c.matches) << c.name << " vs " << c.mask;
        EXPECT_EQ(NameMask(c.mask).Matches(c.name), c.matches) << "folded once: " << c.name << " vs " << c.mask;
    }
}

// A mask that begins with a plain character turns a name away at its first byte; the
// answer is the same as the full comparison's, folding included.
TEST(NameMask, PlainStartAgreesWithTheFullComparison) {
    const MatchCase cases[] = {
        {"", "A", false},      {"B.TXT", "A*", false}, {"a.txt", "A*", true},
        {"\x85X", "A?", true}, {"ABC", "ABC", true},   {"ABD", "ABC", false},
        {"X", "?", true},      {"", "*", true},        {"XA", "A", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameMask(c.mask).Matches(c.name), c.matches) << c.name << " vs " << c.mask;
        EXPECT_EQ(NameMatches(c.name, c.mask), c.matches) << c.name << " vs " << c.mask;
    }
}

// The look for two neighbouring characters that turns most names away before folding
// them never turns away one the full comparison takes: random names and masks, over an
// alphabet of letters in both cases, folded accents, wildcards and the bytes around
// the lane edges (0x01, 0x7F, 0x80, 0xFF), both for texts and for the names of nodes.
TEST(NameMask, ThePairLookAgreesWithTheFullComparison) {
    const std::string letters =
        "TCtcHhNnOoAa. "
        "\x82\x90\x85\x01\x7f\x80\xff";
    std::mt19937 random(36);
    auto text = [&](std::size_t most, bool wild) {
        std::string s;
        const std::size_t n = random() % (most + 1);
        for (std::size_t i = 0; i < n; ++i) {
            const auto pick = random() % 10;
            s += wild && pick == 0 ? '*' : wild && pick == 1 ? '?' : letters[random() % letters.size()];
        }
        return s;
    };
    std::vector<std::string> masks = {"*TC*", "*NOMATCH*", "TC", "*T", "?TC?", "*tc*C*", "*\x82*", "*.*"};
    for (int i = 0; i < 300; ++i) masks.push_back(text(6, true));
    for (const std::string& mask : masks) {
        const NameMask once(mask);
        for (int j = 0; j < 300; ++j) {
            const std::string name = text(16, false);
            const bool full = NameMatches(name, mask);
            ASSERT_EQ(once.Matches(name), full) << name << " vs " << mask;
            ASSERT_EQ(once.Matches(Str12(name)), NameMatches(Str12(name).view(), mask)) << name << " vs " << mask;
        }
    }
}

class MaskTest : public ::testing::Test {
protected:
    DefaultsRecord settings_ = BuiltInDefaults();
};

TEST_F(MaskTest, BothSwitchesOffWantsEverything) { EXPECT_TRUE(FileWanted("ANYTHING.XYZ", settings_)); }

TEST_F(MaskTest, ExcludeListSkipsMatches) {
    settings_.ExcludeSwitch = true;
    settings_.MaskSet.Exclude[2] = "*.BAK";
    EXPECT_FALSE(FileWanted("A.BAK", settings_));
    EXPECT_FALSE(FileWanted("old.bak", settings_)) << "an archive member's stored case";
    EXPECT_TRUE(FileWanted("A.TXT", settings_));
}

TEST_F(MaskTest, IncludeListDecidesWhenBothAreOn) {
    settings_.ExcludeSwitch = true;
    settings_.IncludeSwitch = true;
    settings_.MaskSet.Exclude[0] = "*.TXT";
    EXPECT_TRUE(FileWanted("A.TXT", settings_));   // excluded, but included too
    EXPECT_FALSE(FileWanted("A.PAS", settings_));  // matches neither
    settings_.MaskSet.Include[0] = "";             // an empty slot is skipped, not matched
    EXPECT_TRUE(FileWanted("B.EXE", settings_));
}

TEST_F(MaskTest, ArchiveKindByTextInName) {
    ASSERT_NE(ArchiveToRead("X.ZIP", settings_), nullptr);
    EXPECT_EQ(ArchiveToRead("X.ZIP", settings_), arch::ArchiveKindOf("X.ZIP"));
    EXPECT_EQ(ArchiveToRead("X.ARC", settings_), arch::ArchiveKindOf("X.ARC"));
    EXPECT_EQ(ArchiveToRead("X.LZH", settings_), arch::ArchiveKindOf("X.LZH"));
    EXPECT_EQ(ArchiveToRead("X.RAR", settings_), arch::ArchiveKindOf("X.RAR"));
    EXPECT_EQ(ArchiveToRead("X.zip", settings_), nullptr);
    EXPECT_EQ(ArchiveToRead("X.TXT", settings_), nullptr);
    settings_.ArchiveRead = false;
    EXPECT_EQ(ArchiveToRead("X.ZIP", settings_), nullptr);
    EXPECT_EQ(ArchiveToRead("X.RAR", settings_), nullptr);
}

}  // namespace
