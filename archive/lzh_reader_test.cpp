/*
 * Runs ReadLzhDirectory over fixture archives and over archives built byte by byte, then compares
 * the catalog nodes it leaves with the expected ones. Each test sets up the file, and where needed
 * the free memory or the scripted keys, before Read, because the reader does all its work in that
 * one call. Results show in three places: the archive nodes with their members, the note on the
 * file's own entry, and the message on the screen. The table of cases covers whole and damaged
 * archives; the single tests after it cover opening, field limits, cut headers and memory.
 */
#include <filesystem>

#include "archive/archive_test_support.h"
#include "platform/heap.h"

namespace {

const std::string kMaybeCorrupted = "*** THIS LZH FILE MAY BE CORRUPTED ***";

const Member kA{"A.TXT", 0x20, 7, DosDate(1993, 4, 5)};
const Member kB{"B.EXE", 0x20, 5890, DosDate(1994, 11, 30)};

struct LzhCase {
    const char* file;
    bool archiveNode;
    std::vector<Member> members;  // as `lha v` lists them
    std::string note;             // on the archive's entry
};

// Makes GoogleTest print a failing case by its file name.
void PrintTo(const LzhCase& c, std::ostream* os) { *os << c.file; }

class LzhFixtures : public ArchiveTest, public ::testing::WithParamInterface<LzhCase> {};

// No key is scripted: a message here would fail the test.
TEST_P(LzhFixtures, ListsMembersAndNotesDamage) {
    const LzhCase& c = GetParam();
    CatalogNode* entry = Read(ReadLzhDirectory, c.file);
    auto archives = Archives();
    ASSERT_EQ(archives.size(), c.archiveNode ? 1u : 0u);
    if (c.archiveNode) {
        // Two different notes are checked: the archive node's holds its path, while the damage
        // note goes on the file's entry.
        EXPECT_EQ(Note(archives[0]), std::string("\\") + c.file);
        EXPECT_EQ(Members(archives[0]), c.members);
    }
    EXPECT_EQ(Note(entry), c.note);
}

// The part before the dot names each case, as GoogleTest takes no dot in a parameter name:
// BASIC.LZH runs as BASIC.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, LzhFixtures,
    ::testing::Values(LzhCase{"BASIC.LZH", true, {kA, kB}, kNoNote},
                      // SUBDIR\FILE.TXT second: its header stops the walk.
                      LzhCase{"PATH2.LZH", true, {kA}, kMaybeCorrupted},
                      // ... first: listed cut to 12, and noted.
                      LzhCase{"PATH1.LZH", true, {{"SUBDIR\\FILE.", 0x20, 13, DosDate(1995, 6, 7)}}, kMaybeCorrupted},
                      LzhCase{"NOEND.LZH", true, {kA, kB}, kMaybeCorrupted},
                      LzhCase{"CUT.LZH", true, {kA, kB}, kMaybeCorrupted},
                      LzhCase{"X.LZH", false, {}, kNoNote}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.file).substr(0, std::string(caseInfo.param.file).find('.')); });

TEST_F(ArchiveTest, ReadOnlyLzhIsListed) {
    std::filesystem::permissions(HostPath("BASIC.LZH"), std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_write |
                                                             std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    Read(ReadLzhDirectory, "BASIC.LZH", "\\DIR");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Note(Archives()[0]), "\\DIR\\BASIC.LZH");
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{kA, kB}));
}

// The failed open returns before any archive node is added; the scripted Enter answers the
// message.
TEST_F(ArchiveTest, LzhThatCannotBeOpenedIsReported) {
    Keys("\r");
    Read(ReadLzhDirectory, "GONE.LZH");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), "ERROR - contents of GONE.LZH not cataloged");
    EXPECT_EQ(MessageHint(), "Previous operation was aborted");
}

TEST_F(ArchiveTest, LzhEmptyOrZeroFirstByteIsNoArchive) {
    WriteFile("EMPTY.LZH", "");
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    WriteFile("ZERO.LZH", std::string("\0-lh0-", 6));
    Read(ReadLzhDirectory, "EMPTY.LZH");
    Read(ReadLzhDirectory, "ZERO.LZH");
    EXPECT_TRUE(Archives().empty());
}

TEST_F(ArchiveTest, LzhHeaderFieldsAtTheirLimits) {
    // Sizes of 2 GiB and more, and a packed size that would bring a 32-bit position
    // back near the same header.
    WriteFile("LIMITS.LZH", LzhBytes({{"BIG", 0, 0x80000000u, DosDate(2001, 2, 3), 0x21},
                                      {"ALLONES", 0, 0xFFFFFFFFu, 0, 0x01},
                                      {"LOOP", 0, 1, 0, 0x20, 0xFFFFFFE0u}}));
    CatalogNode* entry = Read(ReadLzhDirectory, "LIMITS.LZH");
    ASSERT_EQ(Archives().size(), 1u);
    // Members are expected in name order, not in the order written. LOOP's step of nearly 4 GiB,
    // summed in 64 bits, lands past the end of the file, which stops the walk and brings the note.
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"ALLONES", 1, 4294967295.0, 0},
                                                           {"BIG", 0x21, 2147483648.0, DosDate(2001, 2, 3)},
                                                           {"LOOP", 0x20, 1, 0}}));
    EXPECT_EQ(Note(entry), kMaybeCorrupted);
}

TEST_F(ArchiveTest, LzhHeaderCutShortMakesNoMember) {
    // The second header ends inside its name: nothing of it is listed, not even a
    // name made of the bytes of the header before.
    std::string bytes = LzhBytes({{"A.TXT", 2, 2, 0}}, false) + LzhBytes({{"BBBBBBBB.TXT", 0, 9, 0}}).substr(0, 26);
    // The cut leaves 26 bytes of the second header, so 4 of the 12 name bytes: 26 is less than 22
    // + 12.
    WriteFile("SHORT.LZH", bytes);
    CatalogNode* entry = Read(ReadLzhDirectory, "SHORT.LZH");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0x20, 2, 0}}));
    EXPECT_EQ(Note(entry), kMaybeCorrupted);

    // A first header cut short: the archive is noted, with no member.
    WriteFile("FIRST.LZH", LzhBytes({{"A.TXT", 0, 9, 0}}).substr(0, 15));
    entry = Read(ReadLzhDirectory, "FIRST.LZH");
    ASSERT_EQ(Archives().size(), 2u);
    // Index 0 is now FIRST.LZH. Its 15 bytes hold the method but not the name length, which reads
    // as 0, and 15 is still less than the 22 of the fixed part.
    EXPECT_TRUE(Members(Archives()[0]).empty());
    EXPECT_EQ(Note(entry), kMaybeCorrupted);
}

// The reserve is compared with <=, so exactly 5000 free bytes add no node and 5001 do.
TEST_F(ArchiveTest, LzhNeedsMoreThan5000BytesToStart) {
    MemAvailAtRead(5000);
    Read(ReadLzhDirectory, "BASIC.LZH");
    EXPECT_TRUE(Archives().empty());
    MemAvailAtRead(5001);
    Read(ReadLzhDirectory, "BASIC.LZH");
    EXPECT_EQ(Archives().size(), 1u);
}

// Running out of memory is not damage: the reader links the members made so far, shows the message
// and returns before the step that sets the note.
TEST_F(ArchiveTest, LzhStopsListingAt81BytesFree) {
    std::vector<RawMember> many;
    for (int i = 0; i < 200; ++i) many.push_back({"M" + std::to_string(1000 + i), 0, 1, 0});
    WriteFile("MANY.LZH", LzhBytes(many));
    MemAvailAtRead(5001);
    Keys("\r");
    CatalogNode* entry = Read(ReadLzhDirectory, "MANY.LZH");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]).size(), 127u);
    EXPECT_EQ(Message(), "TOO LITTLE MEMORY FOR THIS OPERATION");
    EXPECT_EQ(Note(entry), kNoNote);
}

}  // namespace
