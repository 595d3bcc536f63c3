#include "platform/base/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Short(std::vector<std::string> hostNames) {
    std::sort(hostNames.begin(), hostNames.end());
    std::vector<std::string_view> views(hostNames.begin(), hostNames.end());
    std::vector<Str12> out;
    plat::names::MakeShortNames(views, out);
    std::vector<std::string> s;
    s.reserve(out.size());
    for (auto& n : out) s.push_back(n.str());
    return s;
}

std::string One(const std::string& host) { return Short({host})[0]; }

TEST(ShortNames, SingleNames) {
    struct Case {
        const char* host;
        const char* shortName;
    } cases[] = {
        {"readme.txt", "README.TXT"},
        {"README", "README"},
        {"Long File Name.txt", "LONGFI~1.TXT"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"a.b.c", "AB~1.C"},
        {"x.html", "X~1.HTM"},
        {"my file.c", "MYFILE~1.C"},
        {"a+b.txt", "A_B~1.TXT"},
        {"abc.", "ABC~1"},
        {".git", ".GIT"},
        {".gitignore", ".GITIG~1"},
        {"caf\xC3\xA9.txt", "CAF\x90.TXT"},            // e acute upper-cases to CP437 90h
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__~1.TXT"},  // no CP437 form
        {"\x1B[31mred", "__31MR~1"},                   // an escape sequence cannot reach the screen
        {"bad\xFFutf8", "BAD_UT~1"},
        {"   ", "~1"},
    };
    for (const Case& c : cases) EXPECT_EQ(One(c.host), c.shortName) << c.host;
}

TEST(ShortNames, CollisionsNumberedInByteOrderAndStable) {
    std::vector<std::string> names = {"Long File Name.txt", "Long File Name 2.txt", "LONGFI~1.TXT",
                                      "long file name.txt", "README.TXT",           "readme.txt"};
    auto first = Short(names);
    // Byte order: "LONGFI~1.TXT" < "Long File Name 2.txt" < "Long File Name.txt" < "README.TXT"
    //             < "long file name.txt" < "readme.txt"
    EXPECT_EQ(first, (std::vector<std::string>{"LONGFI~1.TXT", "LONGFI~2.TXT", "LONGFI~3.TXT", "README.TXT",
                                               "LONGFI~4.TXT", "README~1.TXT"}));
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(Short(names), first);
}

// Pinned names keep their aliases; the others, also a name equal to a pinned alias,
// take the next free ones, and an alias pinned to a name that is gone stays taken.
TEST(ShortNames, PinnedAliasesAreNeverTaken) {
    const plat::names::PinnedNames pins = {{"longname-zz", Str12("LONGNA~1")}, {"gone-dir", Str12("GONE-D~1")}};
    std::vector<std::string> names = {"LONGNA~1", "gone-dir2", "longname-aa", "longname-zz"};
    std::sort(names.begin(), names.end());
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<Str12> out;
    plat::names::MakeShortNames(views, out, &pins);
    // Byte order: "LONGNA~1" < "gone-dir2" < "longname-aa" < "longname-zz"
    EXPECT_EQ(out, (std::vector<Str12>{Str12("LONGNA~2"), Str12("GONE-D~2"), Str12("LONGNA~3"), Str12("LONGNA~1")}));
}

TEST(ShortNames, TenAndMoreShortenTheName) {
    std::vector<std::string> names;
    names.reserve(names.size() + 12);
    for (int i = 0; i < 12; ++i) names.push_back("document number " + std::to_string(100 + i) + ".txt");
    auto s = Short(names);
    EXPECT_EQ(s[0], "DOCUME~1.TXT");
    EXPECT_EQ(s[8], "DOCUME~9.TXT");
    EXPECT_EQ(s[9], "DOCUM~10.TXT");
    EXPECT_EQ(s[11], "DOCUM~12.TXT");
}

TEST(ShortNames, FcbForm) {
    char f[11];
    plat::names::ToFcbName("README.TX", f);
    EXPECT_EQ(std::string(f, 11), "README  TX ");
    plat::names::ToFcbName("..", f);
    EXPECT_EQ(std::string(f, 11), "..         ");
    plat::names::ToFcbName(".GIT", f);
    EXPECT_EQ(std::string(f, 11), ".GIT       ");
}

}  // namespace
