#include <filesystem>

#include "archive/archive_test_support.h"
#include "platform/heap.h"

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
    CatalogNode* entry = Read(ReadZipDirectory, c.file);
    auto archives = Archives();
    ASSERT_EQ(archives.size(), c.readable ? 1u : 0u);
    if (c.readable) {
        EXPECT_EQ(Note(archives[0]), c.archiveText);
        EXPECT_EQ(Members(archives[0]), c.members);
    } else {
        EXPECT_EQ(Message(), UnableText(c.file));
        EXPECT_EQ(MessageHint(), "Previous operation was aborted");
    }
    EXPECT_EQ(Note(entry), kNoNote);  // the entry itself is left as the scan made it
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ZipFixtures,
    ::testing::Values(
        ZipCase{"BASIC.ZIP", true, {kReadme, kProgram, kMain}, "\\BASIC.ZIP"},
        ZipCase{"DIRENT.ZIP", true, {{"SRC/", 0x10, 0, DosDate(1992, 8, 9)}, kMain}, "\\DIRENT.ZIP"},
        // 536 bytes with a comment of 400: read through its last 512 bytes, not 46.
        // 536 bytes with a comment of 400: read through its last 512 bytes, not 46.
        ZipCase{"CMT400.ZIP", true, {kReadme}, "\\CMT400.ZIP"},
        ZipCase{"CMT600.ZIP", false, {}, ""},
        ZipCase{"TINY.ZIP", true, {{"A.TXT", 0, 7, DosDate(1993, 4, 5)}}, "\\TINY.ZIP"},
        ZipCase{"TRUNC.ZIP", false, {}, ""},
        // The first entry's extra length is one too many: the walk ends off the records.
        ZipCase{"BADLEN.ZIP", true, {kReadme}, kCorrupted},
        ZipCase{"CDOUT.ZIP", false, {}, ""},
        ZipCase{"DISK1.ZIP", false, {}, ""},
        // A stored ZIP as the last member: its own end record is not the archive's.
        ZipCase{"OUTER.ZIP", true,
                {{"B.EXE", 0, 5890, DosDate(1994, 11, 30)}, {"TINY.ZIP", 0, 115, DosDate(2000, 1, 1)}},
                "\\OUTER.ZIP"},
        ZipCase{"X.ZIP", false, {}, ""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.file).substr(0, std::string(caseInfo.param.file).find('.')); });

TEST_F(ArchiveTest, ReadOnlyZipIsListed) {
    std::filesystem::permissions(HostPath("TINY.ZIP"), std::filesystem::perms::owner_write |
                                                            std::filesystem::perms::group_write |
                                                            std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    Read(ReadZipDirectory, "TINY.ZIP", "\\SUB");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Note(Archives()[0]), "\\SUB\\TINY.ZIP");
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0, 7, DosDate(1993, 4, 5)}}));
}

TEST_F(ArchiveTest, ZipThatCannotBeOpenedGetsBothMessagesOnOneKey) {
    Keys("\r");
    Read(ReadZipDirectory, "GONE.ZIP");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), UnableText("GONE.ZIP"));
}

TEST_F(ArchiveTest, ZipCentralDirectoryIsBoundedByTheHeapNotBy64K) {
    // 46 + 10 + comment bytes of directory, plus the 20 end-record bytes: one past 65,535.
    const std::int64_t length = 65535 + 1;
    WriteFile("LARGE.ZIP", ZipBytes({{"ABCDEFGHIJ", 1, 0, 0, 65535 - 20 - 56 + 1}}));
    Read(ReadZipDirectory, "LARGE.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"ABCDEFGHIJ", 0, 1, 0}}));
    EXPECT_EQ(Note(Archives()[0]), "\\LARGE.ZIP");
    MemAvailAtRead(length - 1);
    Keys("\r");
    Read(ReadZipDirectory, "LARGE.ZIP");
    EXPECT_EQ(Archives().size(), 1u) << "no second archive node";
    EXPECT_EQ(Message(), UnableText("LARGE.ZIP"));
}

TEST_F(ArchiveTest, ZipShorterThan46BytesIsTurnedAway) {
    WriteFile("EMPTY.ZIP", ZipBytes({}));  // 22 bytes: an end record alone
    Keys("\r");
    Read(ReadZipDirectory, "EMPTY.ZIP");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), UnableText("EMPTY.ZIP"));
}

TEST_F(ArchiveTest, ZipNamesAndSizesAtTheirLimits) {
    // Sizes of 2 GiB and more stay positive; CR, LF and ^Z, which would break the
    // catalog file's lines, are shown as "_"; other bytes and the case stay.
    WriteFile("LIMITS.ZIP", ZipBytes({{"big", 0x80000000u, DosDate(2001, 2, 3), 0x21},
                                      {"ones", 0xFFFFFFFFu, 0, 0x01},
                                      {std::string("A\nB\rC\x1a\xe1.TXTXYZ", 13), 5, 0, 0}}));
    Read(ReadZipDirectory, "LIMITS.ZIP");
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
    Read(ReadZipDirectory, "PAST.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    EXPECT_EQ(Members(Archives()[0]), (std::vector<Member>{{"A.TXT", 0, 1, 0}}));
    EXPECT_EQ(Note(Archives()[0]), kCorrupted);
}

TEST_F(ArchiveTest, ZipNeedsMoreThan5100BytesAfterLoading) {
    const std::int64_t directory = 51 + 20;  // TINY.ZIP: one entry of 51 bytes
    MemAvailAtRead(5100 + directory);
    Keys("\r");
    Read(ReadZipDirectory, "TINY.ZIP");
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Message(), UnableText("TINY.ZIP"));
    EXPECT_EQ(plat::MemAvail(), 5100 + directory) << "buffers released";
    MemAvailAtRead(5101 + directory);
    Read(ReadZipDirectory, "TINY.ZIP");
    EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(ArchiveTest, ZipStopsListingAt81BytesFree) {
    std::vector<RawZipEntry> many;
    for (int i = 0; i < 200; ++i) many.push_back({"M" + std::to_string(1000 + i), 1, 0, 0});
    WriteFile("MANY.ZIP", ZipBytes(many));
    const std::int64_t directory = 200 * 51 + 20;
    MemAvailAtRead(5101 + directory);
    Keys("\r");
    Read(ReadZipDirectory, "MANY.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    // 5101 - 38 - 81 for the archive node, then 38 a member while more than 81 are free.
    EXPECT_EQ(Members(Archives()[0]).size(), 129u);
    EXPECT_EQ(Message(), "TOO LITTLE MEMORY FOR THIS OPERATION");
    EXPECT_EQ(Note(Archives()[0]), "\\MANY.ZIP");
}

}  // namespace
