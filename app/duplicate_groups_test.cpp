#include "app/duplicate_groups.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Writes the groups as "1:A:\X\NAME,B:\NAME 2:..." so a case reads as the output does.
std::string Groups(DuplicateGroups& groups, const std::vector<std::string>& paths, const DuplicateSelection& sel) {
    std::string text;
    std::uint32_t last = 0;
    groups.Visit(sel, [&](const DuplicateFile& f) {
        // Group numbers start at 1, so last = 0 makes the first file open a group.
        if (f.group != last)
            text += (text.empty() ? "" : " ") + std::to_string(f.group) + ":";
        else
            text += ",";
        // The file number is the index into paths, so a test must list one text for each AddFile
        // call, in the same order.
        text += paths[f.number];
        last = f.group;
        return true;
    });
    return text;
}

// Three volumes (0 A, 1 B, 2 C); files numbered in the order added, paths kept for the text.
struct Shelf {
    std::vector<std::string> paths;
    void Fill(DuplicateGroups& g) {
        // Remembers the directory as well as entering it, so that file can build the same path for
        // the expected text.
        auto dir = [&](std::uint32_t volume, const std::string& path) {
            g.EnterDirectory(volume, path);
            current = path;
        };
        auto file = [&](const std::string& name, std::uint64_t size, std::uint16_t date) {
            g.AddFile(name, size, date);
            paths.push_back(current + "\\" + name);
        };
        dir(0, "A:");
        file("README.TXT", 100, 1);
        file("GAME.EXE", 5000, 1);
        file("ONLY.A", 7, 1);
        dir(0, "A:\\SUB");
        file("README.TXT", 100, 2);  // the same volume: a copy all the same
        dir(1, "B:\\GAMES.ZIP");
        file("GAME.EXE", 5000, 1);
        file("readme.txt", 100, 1);  // names compare exactly: no copy of README.TXT
        dir(2, "C:");
        file("README.TXT", 90, 1);  // another size
        file("GAME.EXE", 5000, 2);  // another date
        file("SOLO.A", 7, 1);
    }
    std::string current;
};

struct Case {
    const char* what;
    DuplicateKey key;
    DuplicateSelection selection;
    const char* groups;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DuplicateGroupsTest : public ::testing::TestWithParam<Case> {};

TEST_P(DuplicateGroupsTest, GroupsInOrder) {
    const Case& c = GetParam();
    DuplicateGroups groups(c.key);
    Shelf shelf;
    shelf.Fill(groups);
    EXPECT_EQ(Groups(groups, shelf.paths, c.selection), c.groups) << c.what;
    // The second visit runs on files already sorted and must give the same groups and numbers, so
    // a visit may not disturb what it reads.
    EXPECT_EQ(Groups(groups, shelf.paths, c.selection), c.groups) << c.what << ", asked again";
}

// With name and size, GAME.EXE sums to 15000 and README.TXT to 200, the 90-byte one being left
// out; by name alone the latter reaches 290 and stays second. With the date, GAME.EXE on C drops
// out and no two README.TXT agree. For files unique to A, GAME.EXE is dropped because B has it,
// while both README.TXT stay, at 100 each, ahead of ONLY.A at 7.
INSTANTIATE_TEST_SUITE_P(
    Keys, DuplicateGroupsTest,
    ::testing::Values(
        Case{"name and size, largest sum first, files by path", DuplicateKey::NameSize, EveryGroup{},
             "1:A:\\GAME.EXE,B:\\GAMES.ZIP\\GAME.EXE,C:\\GAME.EXE 2:A:\\README.TXT,A:\\SUB\\README.TXT"},
        Case{"name alone joins the sizes", DuplicateKey::Name, EveryGroup{},
             "1:A:\\GAME.EXE,B:\\GAMES.ZIP\\GAME.EXE,C:\\GAME.EXE 2:A:\\README.TXT,A:\\SUB\\README.TXT,C:\\README.TXT"},
        Case{"the date splits", DuplicateKey::NameSizeDate, EveryGroup{}, "1:A:\\GAME.EXE,B:\\GAMES.ZIP\\GAME.EXE"},
        Case{"groups holding a file of C", DuplicateKey::NameSize, GroupsWithVolume{2},
             "1:A:\\GAME.EXE,B:\\GAMES.ZIP\\GAME.EXE,C:\\GAME.EXE"},
        Case{"groups holding a file of a volume with none", DuplicateKey::NameSize, GroupsWithVolume{7}, ""},
        Case{"A's files without a copy elsewhere, each alone, equal ones by path", DuplicateKey::NameSize,
             UniqueToVolume{0}, "1:A:\\README.TXT 2:A:\\SUB\\README.TXT 3:A:\\ONLY.A"},
        Case{"C's, by size: the other size of README.TXT is a file of its own", DuplicateKey::NameSize,
             UniqueToVolume{2}, "1:C:\\README.TXT 2:C:\\SOLO.A"},
        Case{"C's by date", DuplicateKey::NameSizeDate, UniqueToVolume{2},
             "1:C:\\GAME.EXE 2:C:\\README.TXT 3:C:\\SOLO.A"}));

TEST(DuplicateGroups, EqualSumsGoByNameThenSize) {
    DuplicateGroups groups(DuplicateKey::NameSize);
    std::vector<std::string> paths;
    groups.EnterDirectory(0, "A:");
    // A20 sums to 40 and leads. A5, B5 and B10 each sum to 20, so name and then size must order
    // them. B10 is added first but expected last, which shows that the order of adding does not
    // decide.
    for (auto [name, size] : {std::pair{"B", 10},
                              {"B", 10},
                              {"A", 20},
                              {"A", 20},
                              {"A", 5},
                              {"A", 5},
                              {"A", 5},
                              {"A", 5},
                              {"B", 5},
                              {"B", 5},
                              {"B", 5},
                              {"B", 5}}) {
        groups.AddFile(name, static_cast<std::uint64_t>(size), 0);
        paths.push_back(std::string(name) + std::to_string(size) + "#" + std::to_string(paths.size()));
    }
    EXPECT_EQ(Groups(groups, paths, EveryGroup{}),
              "1:A20#2,A20#3 2:A5#4,A5#5,A5#6,A5#7 3:B5#8,B5#9,B5#10,B5#11 4:B10#0,B10#1");
}

TEST(DuplicateGroups, PathsCompareAsJoinedText) {
    // X:\AB\Z before X:\A\Z, as "B" (42h) comes before "\" (5Ch), and X:\A\Z before
    // X:\A\x82\Z; X:\Z last, as "Z" comes after "A".
    DuplicateGroups groups(DuplicateKey::Name);
    // X: begins the other three paths and so ranks first, yet its file Z belongs last. Ranks alone
    // would give the wrong order, so this run needs the second sort by whole paths. The byte 82h
    // must also compare as unsigned to come after the backslash.
    groups.EnterDirectory(0, "X:\\A");
    groups.AddFile("Z", 1, 0);
    groups.EnterDirectory(1, "X:\\AB");
    groups.AddFile("Z", 1, 0);
    groups.EnterDirectory(1, "X:\\A\x82");
    groups.AddFile("Z", 1, 0);
    groups.EnterDirectory(1, "X:");
    groups.AddFile("Z", 1, 0);
    EXPECT_EQ(Groups(groups, {"A", "AB", "A\x82", "root"}, EveryGroup{}), "1:AB,A,A\x82,root");
}

TEST(DuplicateGroups, HugeSizesDoNotWrapTheirSum) {
    DuplicateGroups groups(DuplicateKey::Name);
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max() - 1;
    // No directory is entered here, so these files go to the one AddFile creates itself.
    groups.AddFile("BIG", huge, 0);
    groups.AddFile("BIG", huge, 0);
    groups.AddFile("SMALL", 1, 0);
    groups.AddFile("SMALL", 1, 0);
    EXPECT_EQ(Groups(groups, {"B1", "B2", "S1", "S2"}, EveryGroup{}), "1:B1,B2 2:S1,S2");
}

// What a row needs of a file comes back as it was added: its name byte for byte (a
// NUL and CP437 bytes too, 12 at most), its date and the directory it was added in.
TEST(DuplicateGroups, FilesComeBackWithNameDateAndDirectory) {
    DuplicateGroups groups(DuplicateKey::Name);
    // The length is given because the NUL inside would otherwise end the text after "A".
    const std::string odd("A\0\x82\xFF.TXT", 8);
    groups.EnterDirectory(0, "A:");
    groups.AddFile(odd, 3, 0x1CCF);
    // Cut to twelve bytes, this name and the LONGERNAME.TX added below both become LONGERNAME.T
    // and form a group.
    groups.AddFile("LONGERNAME.TXT", 1, 0);
    groups.EnterDirectory(1, "B:\\SUB.ZIP");
    groups.AddFile(odd, 3, 0x21);
    groups.AddFile("LONGERNAME.TX", 1, 7);
    std::string text;
    groups.Visit(EveryGroup{}, [&](const DuplicateFile& f) {
        text += std::to_string(f.group) + " " + std::to_string(f.number) + " " + std::string(groups.Path(f.directory)) +
                " " + std::string(f.name) + " " + std::to_string(f.date) + "|";
        return true;
    });
    // The odd names sum to 6 and the long ones to 2, which sets the group order. Dates appear in
    // decimal: 0x1CCF is 7375 and 0x21 is 33. Within a group A: comes before B:, while the file
    // numbers show the order of adding.
    EXPECT_EQ(text, "1 0 A: " + odd + " 7375|1 2 B:\\SUB.ZIP " + odd +
                        " 33|2 1 A: LONGERNAME.T 0|2 3 B:\\SUB.ZIP LONGERNAME.T 7|");
}

// A file with a long name is known by it, so that aliases that move (STRAND~1.TXT on one
// volume is another file than on the next) neither join nor part copies; the others
// by their names as stored, compared with the long names in UTF-8.
TEST(DuplicateGroups, LongNamesAreTheKeysWhereFilesHaveThem) {
    for (DuplicateKey key : {DuplicateKey::Name, DuplicateKey::NameSize, DuplicateKey::NameSizeDate}) {
        DuplicateGroups groups(key);
        groups.EnterDirectory(0, "A:");
        groups.AddFile("STRAND~1.TXT", 5, 1, "Stranded on Titan.txt");
        groups.AddFile("README.TXT", 1, 1);
        groups.AddFile("CAF\x90.TXT", 2, 1);  // CAFÉ.TXT in CP437
        groups.EnterDirectory(1, "B:");
        groups.AddFile("STRAND~1.TXT", 5, 1, "Stranded B.txt");
        groups.AddFile("STRAND~2.TXT", 5, 1, "Stranded on Titan.txt");
        groups.AddFile("README.TXT", 1, 1, "Readme.txt");  // another name as stored
        groups.AddFile("CAF_.TXT", 2, 1, "CAF\u00c9.TXT");
        EXPECT_EQ(Groups(groups, {"A1", "A2", "A3", "B1", "B2", "B3", "B4"}, EveryGroup{}), "1:A1,B2 2:A3,B4");
    }
}

TEST(DuplicateGroups, AVisitStopsWhenTheWriterSaysSo) {
    DuplicateGroups groups(DuplicateKey::Name);
    // Files 0, 2 and 4 are A and the rest B, with equal sums of 3, so A is written first.
    for (int i = 0; i < 6; ++i) groups.AddFile(i % 2 == 0 ? "A" : "B", 1, 0);
    int calls = 0;
    // The fourth call is the first file of group B. Returning false there must stop the visit
    // inside a later group, with two files of B never handed over.
    groups.Visit(EveryGroup{}, [&](const DuplicateFile&) { return ++calls < 4; });
    EXPECT_EQ(calls, 4);
}

}  // namespace
