/*
 * Feeds ARC archives to the reader and compares the members, notes and messages that come out.
 * Most cases read a file as a catalog entry and look at the resulting nodes, where damage shows as
 * a note on the entry. Positions past 4 GiB are tested on ListArc directly, with a source that
 * holds only the headers. Free memory and the keys that answer messages have to be set before Read
 * is called.
 */
#include "archive/arc_lister.h"
#include "archive/archive_test_support.h"
#include "platform/base/heap.h"

namespace {

const std::string kCorrupted = "*** CORRUPTED ARCHIVE ***";

// The attribute value is 0 because an ARC header carries no attributes.
const Member kA{"A.TXT", 0, 7, DosDate(1993, 4, 5)};
const Member kB{"B.EXE", 0, 5890, DosDate(1994, 11, 30)};

struct ArcCase {
    const char* file;
    // When false, no archive node may appear, and the members are not compared.
    bool archiveNode;
    std::vector<Member> members;  // as `arc v` lists them
    std::string note;             // on the archive's entry
};

// GoogleTest finds this by its name and parameter type, and so reports a failing case by its file.
void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.file; }

class ArcFixtures : public ArchiveTest, public ::testing::WithParamInterface<ArcCase> {};

// No key is scripted: a message here would fail the test.
TEST_P(ArcFixtures, ListsMembersAndNotesDamage) {
    const ArcCase& c = GetParam();
    CatalogNode* entry = Read(c.file);
    auto archives = Archives();
    // Has to stop the test on a mismatch, since archives[0] is used below.
    ASSERT_EQ(archives.size(), c.archiveNode ? 1u : 0u);
    if (c.archiveNode) {
        EXPECT_EQ(Note(archives[0]), std::string("\\") + c.file);
        EXPECT_EQ(archives[0]->Name.str(), "");
        EXPECT_EQ(archives[0]->Attr, 0);
        EXPECT_EQ(Members(archives[0]), c.members);
    }
    EXPECT_EQ(Note(entry), c.note);
}

// A broken chain keeps the members read before the break and adds the note. An archive without
// members still gets its node, and its listing counts as complete.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ArcFixtures,
    ::testing::Values(ArcCase{"BASIC.ARC", true, {kA, kB}, kNoNote},
                      ArcCase{"NAME12.ARC", true, {{"ABCDEFGH.TXT", 0, 12, DosDate(1999, 12, 31)}}, kNoNote},
                      ArcCase{"EMPTY.ARC", true, {}, kNoNote}, ArcCase{"NOEND.ARC", true, {kA, kB}, kCorrupted},
                      ArcCase{"CUT.ARC", true, {kA, kB}, kCorrupted}, ArcCase{"X.ARC", false, {}, kNoNote}),
    FileStemName());

TEST_F(ArchiveTest, ArcInSubdirectoryReportsItsPathForTheReadingBox) {
    Read("BASIC.ARC", "\\UTIL\\OLD");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Note(Archives()[0]), "\\UTIL\\OLD\\BASIC.ARC");
    EXPECT_EQ(progress_.directories, std::vector<std::string>{"\\UTIL\\OLD\\BASIC.ARC"});
    EXPECT_EQ(progress_.steps, 2) << "one step a member";
}

TEST_F(ArchiveTest, ReadOnlyArcIsListed) {
    MakeReadOnly("BASIC.ARC");
    CatalogNode* entry = Read("BASIC.ARC");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{kA, kB}));
    EXPECT_EQ(Note(entry), kNoNote);
}

TEST_F(ArchiveTest, ArcThatCannotBeOpenedIsReported) {
    // Answers the error message, which waits for a key.
    Keys("\r");
    Read("GONE.ARC");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), "ERROR - contents of GONE.ARC not cataloged");
    EXPECT_EQ(MessageHint(), "Previous operation was aborted");
}

TEST_F(ArchiveTest, ArcHeaderFieldsAtTheirLimits) {
    // A name field without NUL, sizes of 2 GiB and more, and a packed size that would
    // bring a 32-bit position back to the same header.
    WriteFile("LIMITS.ARC", ArcBytes({{"ABCDEFGHIJKLM", 0, 0x80000000u, DosDate(2001, 2, 3)},
                                      {"ALLONES", 0, 0xFFFFFFFFu, 0},
                                      {"LOOP", 0, 1, 0, 0x20, 0xFFFFFFE3u}}));
    // For LOOP, 29 + 0xFFFFFFE3 is exactly 2^32, which 32 bits would turn into 0, the first header
    // again. In 64 bits the next position lies past the end of the file, so the walk ends there as
    // damage.
    CatalogNode* entry = Read("LIMITS.ARC");
    ASSERT_EQ(Archives().size(), 1u);
    // A catalog name holds 12 characters, so the 13th letter of the full name field is dropped.
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"ABCDEFGHIJKL", 0, 2147483648.0, DosDate(2001, 2, 3)},
                                                           {"ALLONES", 0, 4294967295.0, 0},
                                                           {"LOOP", 0, 1, 0}}));
    EXPECT_EQ(Note(entry), kCorrupted);
}

TEST(ArcLister, WalksPast4GiB) {
    // Two members of almost 4 GiB each: the second header and the end lie beyond the
    // reach of 32-bit positions.
    constexpr std::uint64_t kPacked = 0xFFFFFF00u;
    // The false leaves out the end header, so that the pieces can be placed one by one.
    const std::string a = ArcBytes({{"A.BIG", 0, 0xFFFFFFF0u, 0, 0x20, kPacked}}, false);
    const std::string b = ArcBytes({{"B.BIG", 0, 7, 0, 0x20, kPacked}}, false);
    // Adds up as the walk does, header plus packed size: 29 + 0xFFFFFF00 = 0xFFFFFF1D for each
    // member, so endAt is 0x1FFFFFE3A, which needs more than 32 bits.
    const std::uint64_t bAt = a.size() + kPacked, endAt = bAt + b.size() + kPacked;
    // The length is given because a plain C string would stop at the NUL and lose the type byte of
    // the end header.
    SparseSource source(endAt + 2, {{0, a}, {bAt, b}, {endAt, std::string("\x1a\x00", 2)}});
    const Listing l = ListSource(arch::ListArc, source);
    EXPECT_EQ(l.result, ListResult::Complete);
    EXPECT_EQ(l.members, (std::vector<Member>{{"A.BIG", 0, 4294967280.0, 0}, {"B.BIG", 0, 7, 0}}));
}

TEST_F(ArchiveTest, ArcHeaderCutShortMakesNoMember) {
    // The 20 bytes left of the second header still hold its name and packed size, but end before
    // the original size at offset 25.
    std::string bytes = ArcBytes({{"A.TXT", 3, 3, 0}}, false) + ArcBytes({{"B.TXT", 0, 9, 0}}).substr(0, 20);
    WriteFile("SHORT.ARC", bytes);
    CatalogNode* entry = Read("SHORT.ARC");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0, 3, 0}}));
    EXPECT_EQ(Note(entry), kCorrupted);
}

TEST_F(ArchiveTest, ArcHeaderWithoutMarkerEndsTheWalk) {
    std::string bytes = ArcBytes({{"A.TXT", 0, 1, 0}, {"B.TXT", 0, 2, 0}});
    // The first member has no data, so offset 29 is the marker of the second header.
    bytes[29] = 'x';
    WriteFile("NOMARK.ARC", bytes);
    CatalogNode* entry = Read("NOMARK.ARC");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0, 1, 0}}));
    EXPECT_EQ(Note(entry), kCorrupted);
}

TEST_F(ArchiveTest, ArcNeedsMoreThan5000BytesToStart) {
    // The limit itself is not enough: at 5000 bytes the archive is passed over without a note, and
    // one byte more lets it in.
    MemAvailAtRead(5000);
    CatalogNode* entry = Read("BASIC.ARC");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Note(entry), kNoNote);
    MemAvailAtRead(5001);
    Read("BASIC.ARC");
    EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(ArchiveTest, ArcStopsListingAt81BytesFree) {
    std::vector<RawMember> many;
    many.reserve(many.size() + 200);
    // More members than memory allows: 4882 bytes remain after the archive node, 126 members leave
    // 94, and the 127th leaves 56, so the next one is refused.
    for (int i = 0; i < 200; ++i) many.push_back({"M" + std::to_string(1000 + i), 0, 1, 0});
    WriteFile("MANY.ARC", ArcBytes(many));
    MemAvailAtRead(5001);
    Keys("\r");
    CatalogNode* entry = Read("MANY.ARC");
    ASSERT_EQ(Archives().size(), 1u);
    // 5001 - 38 - 81 for the archive node, then 38 a member while more than 81 are free.
    EXPECT_EQ(Members(Archives()[0]).size(), 127u);
    EXPECT_EQ(Message(), "TOO LITTLE MEMORY FOR THIS OPERATION");
    // Stopping for lack of memory is not damage, so the shortened listing gets no note.
    EXPECT_EQ(Note(entry), kNoNote);
}

}  // namespace
