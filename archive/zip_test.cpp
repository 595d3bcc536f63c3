#include <algorithm>
#include <filesystem>
#include <fstream>

#include "archive/archive_test_support.h"
#include "platform/base/heap.h"

namespace {

const std::string kCorrupted = "*** CORRUPTED ARCHIVE ***";

const Member kReadme{"README.TXT", 0, 16, DosDate(1996, 1, 2)};
const Member kMain{"SRC/MAIN.C", 0, 30, DosDate(1997, 2, 3)};
const Member kProgram{"SOURCES/PROG", 0, 23, DosDate(1998, 3, 4)};

std::string UnableText(const std::string& name) {
    return "Unable to read contents of " + name + ", however " + name + " is cataloged.";
}

struct ZipCase {
    const char* file;
    bool readable;                // else the "Unable to read" message and no archive node
    std::vector<Member> members;  // as `unzip -Z` lists them, sorted by name
    std::string archiveText;      // the archive node's text
};

void PrintTo(const ZipCase& c, std::ostream* os) { *os << c.file; }

class ZipFixtures : public ArchiveTest, public ::testing::WithParamInterface<ZipCase> {};

TEST_P(ZipFixtures, ListsMembersOrTurnsTheArchiveAway) {
    const ZipCase& c = GetParam();
    if (!c.readable) Keys("\r");  // else no message may come
    CatalogNode* entry = Read(c.file);
    auto archives = Archives();
    ASSERT_EQ(archives.size(), c.readable ? 1u : 0u);
    if (c.readable) {
        EXPECT_EQ(Note(archives[0]), c.archiveText);
        EXPECT_EQ(Members(archives[0]), c.members);
    } else {
        EXPECT_EQ(Message(), UnableText(c.file));
        EXPECT_EQ(MessageHint(), "Previous operation was aborted");
    }
    // The entry of a damaged ZIP is marked too; the others are left as the scan made them.
    EXPECT_EQ(Note(entry), c.archiveText == kCorrupted ? kCorrupted : kNoNote);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ZipFixtures,
    ::testing::Values(ZipCase{"BASIC.ZIP", true, {kReadme, kProgram, kMain}, "\\BASIC.ZIP"},
                      ZipCase{"DIRENT.ZIP", true, {{"SRC/", 0x10, 0, DosDate(1992, 8, 9)}, kMain}, "\\DIRENT.ZIP"},
                      // 536 bytes with a comment of 400: read through its tail, not its last 46 bytes.
                      ZipCase{"CMT400.ZIP", true, {kReadme}, "\\CMT400.ZIP"},
                      // Comments beyond the 490 bytes that a 512-byte tail once held.
                      ZipCase{"CMT600.ZIP", true, {kReadme}, "\\CMT600.ZIP"},
                      ZipCase{"CMT5000.ZIP", true, {kReadme}, "\\CMT5000.ZIP"},
                      // ZIP64 end records and size extra fields, as `zip -fz` writes them.
                      ZipCase{"ZIP64.ZIP", true, {kReadme, kMain}, "\\ZIP64.ZIP"},
                      // 3,000 bytes in front, with and without ZIP64 records.
                      ZipCase{"PREFIX.ZIP", true, {kReadme, kMain}, "\\PREFIX.ZIP"},
                      ZipCase{"PREFIX64.ZIP", true, {kReadme, kMain}, "\\PREFIX64.ZIP"},
                      ZipCase{"TINY.ZIP", true, {{"A.TXT", 0, 7, DosDate(1993, 4, 5)}}, "\\TINY.ZIP"},
                      ZipCase{"TRUNC.ZIP", false, {}, ""},
                      // The first entry's extra length is one too many: the walk ends off the records,
                      // and the local headers give the members after it.
                      ZipCase{"BADLEN.ZIP", true, {kReadme, kProgram, kMain}, kCorrupted},
                      ZipCase{"CDOUT.ZIP", false, {}, ""}, ZipCase{"DISK1.ZIP", false, {}, ""},
                      // A stored ZIP as the last member: its own end record is not the archive's.
                      ZipCase{"OUTER.ZIP",
                              true,
                              {{"B.EXE", 0, 5890, DosDate(1994, 11, 30)}, {"TINY.ZIP", 0, 115, DosDate(2000, 1, 1)}},
                              "\\OUTER.ZIP"},
                      ZipCase{"X.ZIP", false, {}, ""}),
    FileStemName());

// Names as the archive says they are stored, in CP437 before the cut to 12.
TEST_F(ArchiveTest, ZipNamesInUtf8BecomeCp437) {
    struct NameCase {
        const char* file;
        std::vector<std::string> names;  // sorted
    };
    const NameCase cases[] = {
        // flag bit 11; a decomposed é; € that CP437 lacks; a cut behind Ö
        {"UTF8PY.ZIP", {"5_.txt", "M\201ller.txt", "caf\202.txt", "ma\244ana", "readme.txt", "\216rger_\201ber_\231"}},
        // no mark, made on Unix: the bytes are UTF-8
        {"UTF8IZ.ZIP", {"Gr\224\341e.dat", "M\201ller.txt", "ma\244ana"}},
        // a Unicode Path field is taken only when its CRC fits the stored name
        {"UPATH.ZIP", {"ma\244ana", "olds.txt"}},
    };
    for (const NameCase& c : cases) {
        Read(c.file);
        auto archives = Archives();
        ASSERT_FALSE(archives.empty()) << c.file;
        std::vector<std::string> names;
        for (const Member& m : Members(archives.front())) names.push_back(m.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.file;
    }
}

TEST_F(ArchiveTest, ReadOnlyZipIsListed) {
    MakeReadOnly("TINY.ZIP");
    Read("TINY.ZIP", "\\SUB");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Note(Archives()[0]), "\\SUB\\TINY.ZIP");
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0, 7, DosDate(1993, 4, 5)}}));
}

TEST_F(ArchiveTest, Zip64Of70000MembersAndA5GiBMemberListsWithoutANote) {
    // As zip lays out an archive beyond the end record's 16- and 32-bit fields: a
    // stored member of 5 GiB (its data a hole of a sparse file) and 70,000 small ones
    // after it, whose offsets go to ZIP64 extra fields too. zipinfo lists it so.
    constexpr std::uint64_t kBig = std::uint64_t{5} << 30;
    std::vector<Zip64Entry> entries{{"BIG.DAT", kBig, static_cast<std::uint16_t>(DosDate(2020, 1, 2)), 0}};
    for (std::uint64_t i = 0; i < 70000; ++i)
        entries.push_back({"M" + std::to_string(100000 + i), 1, 0, kBig + 100 + 40 * i});
    const std::uint64_t cdOffset = kBig + 100 + std::uint64_t{40} * 70000;
    std::ofstream(HostPath("HUGE.ZIP"), std::ios::binary).close();
    std::filesystem::resize_file(HostPath("HUGE.ZIP"), cdOffset);
    std::ofstream(HostPath("HUGE.ZIP"), std::ios::binary | std::ios::app) << Zip64Tail(entries, cdOffset);

    Read("HUGE.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Note(Archives()[0]), "\\HUGE.ZIP");
    const std::vector<Member> members = Members(Archives()[0]);
    ASSERT_EQ(members.size(), 70001u);
    EXPECT_EQ(members[0], (Member{"BIG.DAT", 0, 5368709120.0, DosDate(2020, 1, 2)}));
    EXPECT_EQ(members[70000], (Member{"M169999", 0, 1, 0}));
}

TEST_F(ArchiveTest, ZipThatCannotBeOpenedGetsBothMessagesOnOneKey) {
    Keys("\r");
    Read("GONE.ZIP");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), UnableText("GONE.ZIP"));
}

TEST_F(ArchiveTest, ZipCentralDirectoryIsBoundedByTheHeapNotBy64K) {
    // 46 + 10 + comment bytes of directory, plus the 20 end-record bytes: one past 65,535.
    const std::int64_t length = 65535 + 1;
    WriteFile("LARGE.ZIP", ZipBytes({{"ABCDEFGHIJ", 1, 0, 0, 65535 - 20 - 56 + 1}}));
    Read("LARGE.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"ABCDEFGHIJ", 0, 1, 0}}));
    EXPECT_EQ(Note(Archives()[0]), "\\LARGE.ZIP");
    MemAvailAtRead(length - 1);
    Keys("\r");
    Read("LARGE.ZIP");
    EXPECT_EQ(Archives().size(), 1u) << "no second archive node";
    EXPECT_EQ(Message(), UnableText("LARGE.ZIP"));
}

TEST_F(ArchiveTest, ZipShorterThan46BytesIsTurnedAway) {
    WriteFile("EMPTY.ZIP", ZipBytes({}));  // 22 bytes: an end record alone
    Keys("\r");
    Read("EMPTY.ZIP");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), UnableText("EMPTY.ZIP"));
}

TEST_F(ArchiveTest, ZipNamesAndSizesAtTheirLimits) {
    // Sizes of 2 GiB and more stay positive; CR, LF and ^Z, which would break the
    // catalog file's lines, are shown as "_"; other bytes and the case stay.
    WriteFile("LIMITS.ZIP", ZipBytes({{"big", 0x80000000u, DosDate(2001, 2, 3), 0x21},
                                      {"ones", 0xFFFFFFFFu, 0, 0x01},
                                      {std::string("A\nB\rC\x1a\xe1.TXTXYZ", 13), 5, 0, 0}}));
    Read("LIMITS.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A_B_C_\xe1.TXTX", 0, 5, 0},
                                                           {"big", 0x21, 2147483648.0, DosDate(2001, 2, 3)},
                                                           {"ones", 1, 4294967295.0, 0}}));
}

TEST_F(ArchiveTest, ZipHeaderRunningPastTheDirectoryIsNotListed) {
    // The second entry's name length reaches beyond the loaded directory.
    std::string bytes = ZipBytes({{"A.TXT", 1, 0, 0}, {"B.TXT", 2, 0, 0}});
    bytes[51 + 28] = '\x7f';
    WriteFile("PAST.ZIP", bytes);
    Read("PAST.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0, 1, 0}}));
    EXPECT_EQ(Note(Archives()[0]), kCorrupted);
}

TEST_F(ArchiveTest, ZipNeedsMoreThan5100BytesAfterLoading) {
    const std::int64_t directory = 51 + 20;  // TINY.ZIP: one entry of 51 bytes
    MemAvailAtRead(5100 + directory);
    Keys("\r");
    Read("TINY.ZIP");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), UnableText("TINY.ZIP"));
    EXPECT_EQ(plat::MemAvail(), 5100 + directory) << "buffers released";
    MemAvailAtRead(5101 + directory);
    Read("TINY.ZIP");
    EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(ArchiveTest, ZipStopsListingAt81BytesFree) {
    std::vector<RawZipEntry> many;
    many.reserve(many.size() + 200);
    for (int i = 0; i < 200; ++i) many.push_back({"M" + std::to_string(1000 + i), 1, 0, 0});
    WriteFile("MANY.ZIP", ZipBytes(many));
    const std::int64_t directory = 200 * 51 + 20;
    MemAvailAtRead(5101 + directory);
    Keys("\r");
    Read("MANY.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    // 5101 - 38 - 81 for the archive node, then 38 a member while more than 81 are free.
    EXPECT_EQ(Members(Archives()[0]).size(), 129u);
    EXPECT_EQ(Message(), "TOO LITTLE MEMORY FOR THIS OPERATION");
    EXPECT_EQ(Note(Archives()[0]), "\\MANY.ZIP");
}

// A first central entry whose name length is 65535 (damaged/MAKE_DAMAGED.sh): the
// central directory lists nothing, the local headers all fifteen (as 7z l does).
TEST_F(ArchiveTest, ABrokenCentralDirectoryIsReadFromTheLocalHeaders) {
    std::ifstream in(DEXLO_SOURCE_DIR "/archive/fixtures/damaged/NAMELEN.ZIP", std::ios::binary);
    WriteFile("NAMELEN.ZIP", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    CatalogNode* entry = Read("NAMELEN.ZIP");
    auto archives = Archives();
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(Note(archives[0]), kCorrupted);
    EXPECT_EQ(Note(entry), kCorrupted);
    const std::vector<Member> members = Members(archives[0]);
    ASSERT_EQ(members.size(), 15u);
    EXPECT_EQ(members.front(), (Member{"F01.TXT", 0, 9, DosDate(1999, 9, 9)}));
    EXPECT_EQ(members.back().name, "F15.TXT");
}

}  // namespace
