#include "archive/archive_test_support.h"
#include "archive/lzh_lister.h"
#include "platform/base/heap.h"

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

void PrintTo(const LzhCase& c, std::ostream* os) { *os << c.file; }

class LzhFixtures : public ArchiveTest, public ::testing::WithParamInterface<LzhCase> {
    ScopedUtc utc_;  // levels 2 and 3 hold Unix times
};

const Member kSubdirFile{"SUBDIR/FILE.", 0x20, 13, DosDate(1995, 6, 7)};
const Member kDocs{"DOCS/", 0x20, 0, DosDate(1992, 8, 9)};

// No key is scripted: a message here would fail the test.
TEST_P(LzhFixtures, ListsMembersAndNotesDamage) {
    const LzhCase& c = GetParam();
    CatalogNode* entry = Read(c.file);
    auto archives = Archives();
    ASSERT_EQ(archives.size(), c.archiveNode ? 1u : 0u);
    if (c.archiveNode) {
        EXPECT_EQ(Note(archives[0]), std::string("\\") + c.file);
        EXPECT_EQ(Members(archives[0]), c.members);
    }
    EXPECT_EQ(Note(entry), c.note);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LzhFixtures,
    ::testing::Values(
        LzhCase{"BASIC.LZH", true, {kA, kB}, kNoNote},
        // SUBDIR\FILE.TXT second, under a right checksum: listed cut to 12.
        LzhCase{"PATH2.LZH", true, {kA, {"SUBDIR\\FILE.", 0x20, 13, DosDate(1995, 6, 7)}}, kNoNote},
        // ... first.
        LzhCase{"PATH1.LZH", true, {{"SUBDIR\\FILE.", 0x20, 13, DosDate(1995, 6, 7)}}, kNoNote},
        // Directory entries and paths of `lha a0` on Unix, once two members and a note.
        LzhCase{"UNIX0.LZH",
                true,
                {{"DOCS\\", 0x20, 0, DosDate(1992, 8, 9)},
                 {"DOCS\\SUB\\", 0x20, 0, DosDate(1992, 8, 9)},
                 {"DOCS\\SUB\\NOT", 0x20, 3, DosDate(1995, 6, 7)}},
                kNoNote},
        // Directories in extension headers, joined with "/" as in a ZIP.
        LzhCase{"LEVEL1.LZH", true, {kA, kSubdirFile}, kNoNote},
        // What `lha a` writes: level 2, Unix times.
        LzhCase{"LEVEL2.LZH",
                true,
                {kA,
                 kDocs,
                 {"DOCS/SUB/", 0x20, 0, DosDate(1992, 8, 9)},
                 {"DOCS/SUB/NOT", 0x20, 3, DosDate(1995, 6, 7)},
                 kSubdirFile},
                kNoNote},
        // Level 3 with a Unix link, "LINK|DOCS/NOTE.TXT".
        LzhCase{"LEVEL3.LZH", true, {kA, kDocs, {"LINK|DOCS/NO", 0x20, 0, DosDate(1995, 6, 7)}, kSubdirFile}, kNoNote},
        LzhCase{"NOEND.LZH", true, {kA, kB}, kMaybeCorrupted}, LzhCase{"CUT.LZH", true, {kA, kB}, kMaybeCorrupted},
        LzhCase{"X.LZH", false, {}, kNoNote}),
    FileStemName());

TEST_F(ArchiveTest, ReadOnlyLzhIsListed) {
    MakeReadOnly("BASIC.LZH");
    Read("BASIC.LZH", "\\DIR");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Note(Archives()[0]), "\\DIR\\BASIC.LZH");
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{kA, kB}));
}

TEST_F(ArchiveTest, LzhThatCannotBeOpenedIsReported) {
    Keys("\r");
    Read("GONE.LZH");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), "ERROR - contents of GONE.LZH not cataloged");
    EXPECT_EQ(MessageHint(), "Previous operation was aborted");
}

TEST_F(ArchiveTest, LzhEmptyOrZeroFirstByteIsNoArchive) {
    WriteFile("EMPTY.LZH", "");
    WriteFile("ZERO.LZH", std::string("\0-lh0-", 6));
    Read("EMPTY.LZH");
    Read("ZERO.LZH");
    EXPECT_TRUE(Archives().empty());
}

TEST_F(ArchiveTest, LzhHeaderFieldsAtTheirLimits) {
    // Sizes of 2 GiB and more, and a packed size that would bring a 32-bit position
    // back near the same header.
    WriteFile("LIMITS.LZH", LzhBytes({{"BIG", 0, 0x80000000u, DosDate(2001, 2, 3), 0x21},
                                      {"ALLONES", 0, 0xFFFFFFFFu, 0, 0x01},
                                      {"LOOP", 0, 1, 0, 0x20, 0xFFFFFFE0u}}));
    CatalogNode* entry = Read("LIMITS.LZH");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"ALLONES", 1, 4294967295.0, 0},
                                                           {"BIG", 0x21, 2147483648.0, DosDate(2001, 2, 3)},
                                                           {"LOOP", 0x20, 1, 0}}));
    EXPECT_EQ(Note(entry), kMaybeCorrupted);
}

TEST_F(ArchiveTest, LzhHeaderCutShortMakesNoMember) {
    // The second header ends inside its name: nothing of it is listed, not even a
    // name made of the bytes of the header before.
    std::string bytes = LzhBytes({{"A.TXT", 2, 2, 0}}, false) + LzhBytes({{"BBBBBBBB.TXT", 0, 9, 0}}).substr(0, 26);
    WriteFile("SHORT.LZH", bytes);
    CatalogNode* entry = Read("SHORT.LZH");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0x20, 2, 0}}));
    EXPECT_EQ(Note(entry), kMaybeCorrupted);

    // A first header cut short: the archive is noted, with no member.
    WriteFile("FIRST.LZH", LzhBytes({{"A.TXT", 0, 9, 0}}).substr(0, 15));
    entry = Read("FIRST.LZH");
    ASSERT_EQ(Archives().size(), 2u);
    EXPECT_TRUE(Members(Archives()[0]).empty());
    EXPECT_EQ(Note(entry), kMaybeCorrupted);
}

TEST_F(ArchiveTest, LzhNeedsMoreThan5000BytesToStart) {
    MemAvailAtRead(5000);
    Read("BASIC.LZH");
    EXPECT_TRUE(Archives().empty());
    MemAvailAtRead(5001);
    Read("BASIC.LZH");
    EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(ArchiveTest, LzhStopsListingAt81BytesFree) {
    std::vector<RawMember> many;
    many.reserve(many.size() + 200);
    for (int i = 0; i < 200; ++i) many.push_back({"M" + std::to_string(1000 + i), 0, 1, 0});
    WriteFile("MANY.LZH", LzhBytes(many));
    MemAvailAtRead(5001);
    Keys("\r");
    CatalogNode* entry = Read("MANY.LZH");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]).size(), 127u);
    EXPECT_EQ(Message(), "TOO LITTLE MEMORY FOR THIS OPERATION");
    EXPECT_EQ(Note(entry), kNoNote);
}

// --- The lister on bytes in memory ----------------------------------------------

// A long name (a path, a Unix link) is listed when its header's checksum or CRC is
// right; without that it stops the walk, unless it is the first, which is listed and
// leaves the archive damaged.
struct StopCase {
    const char* name;
    int level;
    bool spoilt;  // the long name's checksum or CRC is wrong
    bool second;  // the long name comes after a short one
    ListResult result;
    std::vector<std::string> names;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class LzhStopRule : public ::testing::TestWithParam<StopCase> {};

// One stored member's header and data at the level, the archive's end after it if asked.
std::string OneMember(int level, const std::string& dir, const std::string& name, bool end) {
    if (level == 0) return LzhBytes({{dir + name, 1, 1, 0}}, end);
    LzhMember m;
    m.level = level;
    m.dir = dir;
    m.name = name;
    m.packed = 1;
    return LzhLevelBytes({m}, end);
}

TEST_P(LzhStopRule, LongNamesNeedTheirHeaderCheck) {
    const StopCase& c = GetParam();
    const std::string shortOne = OneMember(c.level, "", "A.TXT", false);
    std::string longOne =
        c.level == 0 ? OneMember(0, "", "LINK|DOCS/NOTE.TXT", true) : OneMember(c.level, "DOCS/SUB", "NOTE.TXT", true);
    if (c.spoilt) longOne[c.level <= 1 ? 1 : 21] ^= 0x01;  // the checksum, or the data CRC under the header CRC
    const Listing l = ListBytes(arch::ListLzh, c.second ? shortOne + longOne : longOne);
    EXPECT_EQ(l.result, c.result);
    std::vector<std::string> names;
    for (const Member& m : l.members) names.push_back(m.name);
    EXPECT_EQ(names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LzhStopRule,
    ::testing::Values(StopCase{"Level0Right", 0, false, true, ListResult::Complete, {"A.TXT", "LINK|DOCS/NOTE.TXT"}},
                      StopCase{"Level0WrongSecond", 0, true, true, ListResult::Damaged, {"A.TXT"}},
                      StopCase{"Level0WrongFirst", 0, true, false, ListResult::Damaged, {"LINK|DOCS/NOTE.TXT"}},
                      StopCase{"Level1Right", 1, false, true, ListResult::Complete, {"A.TXT", "DOCS/SUB/NOTE.TXT"}},
                      StopCase{"Level1WrongSecond", 1, true, true, ListResult::Damaged, {"A.TXT"}},
                      StopCase{"Level2Right", 2, false, true, ListResult::Complete, {"A.TXT", "DOCS/SUB/NOTE.TXT"}},
                      StopCase{"Level2WrongSecond", 2, true, true, ListResult::Damaged, {"A.TXT"}},
                      StopCase{"Level2WrongFirst", 2, true, false, ListResult::Damaged, {"DOCS/SUB/NOTE.TXT"}},
                      StopCase{"Level3Right", 3, false, true, ListResult::Complete, {"A.TXT", "DOCS/SUB/NOTE.TXT"}},
                      StopCase{"Level3WrongSecond", 3, true, true, ListResult::Damaged, {"A.TXT"}}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST(LzhLister, SizesOver4GiBFromTheExtensionHeader) {
    // A stored member of 5 GiB: its 64-bit sizes also carry the walk past its data to
    // the closing zero byte.
    constexpr std::uint64_t kBig = std::uint64_t{5} << 30;
    for (int level : {1, 2, 3}) {
        const std::string header =
            LzhLevelBytes({{.level = level, .name = "BIG.DAT", .original = 0xFFFFFFFFu, .size64 = kBig}}, false);
        SparseSource source(header.size() + kBig + 1, {{0, header}});
        const Listing l = ListSource(arch::ListLzh, source);
        EXPECT_EQ(l.result, ListResult::Complete) << "level " << level;
        ASSERT_EQ(l.members.size(), 1u) << "level " << level;
        EXPECT_EQ(l.members[0].size, 5368709120.0) << "level " << level;
    }
}

// The oldest level-0 headers end with the name: no CRC of the data follows it.
std::string WithoutCrc(std::string header) {
    const std::size_t nameEnd = 22 + static_cast<std::uint8_t>(header[21]);
    header.erase(nameEnd, 2);
    header[0] = static_cast<char>(header[0] - 2);
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < nameEnd; ++i)
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(header[i]));
    header[1] = static_cast<char>(sum);
    return header;
}

TEST(LzhLister, LevelZeroHeaderWithoutCrcIsListed) {
    const std::string bytes =
        WithoutCrc(LzhBytes({{"OLD.TXT", 3, 3, DosDate(1989, 1, 2)}}, false)) + LzhBytes({{"NEXT.TXT", 1, 1, 0}});
    const Listing l = ListBytes(arch::ListLzh, bytes);
    EXPECT_EQ(l.result, ListResult::Complete);
    ASSERT_EQ(l.members.size(), 2u);
    EXPECT_EQ(l.members[0].name, "OLD.TXT");
    EXPECT_EQ(l.members[1].name, "NEXT.TXT");
}

TEST(LzhLister, HeadersThatDoNotHoldTogetherStopTheWalk) {
    const std::string first = LzhBytes({{"A.TXT", 1, 1, 0}}, false);
    const std::string second = LzhLevelBytes({{.level = 2, .name = "B.TXT", .packed = 1}});
    std::string chainOut = second;
    chainOut[24] = '\x7f';                       // the first extension runs out of the header
    std::string pastEnd = second.substr(0, 20);  // the file ends inside the header
    std::string tooSmall = second;
    tooSmall[0] = '\x10';  // a level-2 header smaller than its fixed part
    for (const std::string& bad : {chainOut, pastEnd, tooSmall}) {
        const Listing l = ListBytes(arch::ListLzh, first + bad);
        EXPECT_EQ(l.result, ListResult::Damaged);
        EXPECT_EQ(l.members.size(), 1u);
    }
}

}  // namespace
