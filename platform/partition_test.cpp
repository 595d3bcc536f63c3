// Hard-disk images: the partition table as sfdisk numbers it, the partition a drive
// reads, and fixed-size VHD files read as the raw image they carry.
#include <gtest/gtest.h>

#include <regex>

#include "platform/drive.h"
#include "platform/fat_test_util.h"
#include "platform/partition_table.h"

namespace {

using namespace fat_test;

// Byte offsets of partitions 1 and 5 in disk.img: 16384 and 557056.
constexpr std::uint64_t kPrimary = std::uint64_t{32} * 512, kLogical = std::uint64_t{1088} * 512;

// Folds the three outcomes into one string, so that a test can expect a label, no label or an
// error number with the same comparison. Labels come back padded to 11 characters, hence the
// trailing spaces in the expected values.
std::string LabelOf(plat::Drive& d) {
    Str11 label;
    bool found = false;
    if (int r = d.GetLabel(label, found)) return "error " + std::to_string(r);
    return found ? label.str() : "<none>";
}

TEST(Partitions, NumberedAsSfdiskNumbersThem) {
    if (!HaveTool("sfdisk")) GTEST_SKIP() << "sfdisk not installed";
    auto io = plat::fat::MakeMemoryImage(ReadHostFile(Fixture("disk.img")), false);
    std::vector<plat::fat::Partition> table;
    ASSERT_TRUE(plat::fat::ReadPartitionTable(*io, table));
    // "disk.img5 : start=        1088, size=         544, type=1"
    std::string dump = Shell("sfdisk -d '" + Fixture("disk.img") + "'");
    // The groups are number, start, size and type. sfdisk prints the type in hex without a prefix,
    // which the %x below matches, so the sample line becomes "5 1088 544 1" on both sides.
    std::regex line(R"(img(\d+) : start= *(\d+), size= *(\d+), type=([0-9a-f]+))");
    std::vector<std::string> theirs, ours;
    for (std::sregex_iterator it(dump.begin(), dump.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        theirs.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + m[4].str());
    }
    char buf[64];
    for (const plat::fat::Partition& p : table) {
        std::snprintf(buf, sizeof buf, "%d %llu %llu %x", p.number, static_cast<unsigned long long>(p.firstSector),
                      static_cast<unsigned long long>(p.sectorCount), p.type);
        ours.emplace_back(buf);
    }
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(ours.size(), 4u);  // 1, 2 (extended), 5, 6
}

TEST(Partitions, DriveReadsTheFirstFatPartitionOrTheOneNamed) {
    const struct {
        const char* spec;
        const char* label;
    } cases[] = {
        {"", "PRIMARY    "},   {":1", "PRIMARY    "}, {":5", "LOGICAL    "},
        {":6", "LOGIC32    "}, {":2", "error 157"},  // the extended partition holds no volume
        {":3", "error 157"},                         // an empty slot
        {":7", "error 157"},
    };
    // Making the drive does not report a bad partition number; the error shows when the label is
    // asked for.
    for (const auto& c : cases) {
        auto d = plat::MakeDrive(Fixture("disk.img") + c.spec);
        EXPECT_EQ(LabelOf(*d), c.label) << c.spec;
    }
}

TEST(Partitions, PartitionsMatchMtoolsAtTheirOffsets) {
    if (!HaveTool("mdir") || !HaveTool("mtype")) GTEST_SKIP() << "mtools not installed";
    std::string img = Fixture("disk.img");
    // mtools takes the byte offset of a volume after "@@", so it reads the partition without
    // looking at the table. That makes it an independent check of where the drive begins.
    CompareWithMtools(*plat::MakeDrive(img + ":1"), img + "@@" + std::to_string(kPrimary));
    CompareWithMtools(*plat::MakeDrive(img + ":5"), img + "@@" + std::to_string(kLogical));
}

TEST(Partitions, LabelIsWrittenIntoItsPartitionOnly) {
    TempDir t;
    std::string img = t.Copy("disk.img");
    std::vector<unsigned char> before = ReadHostFile(img);
    ASSERT_EQ(plat::MakeDrive(img + ":5")->SetLabel("RELABELLED"), 0);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":5")), "RELABELLED ");
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":1")), "PRIMARY    ");
    std::vector<unsigned char> after = ReadHostFile(img);
    // The sizes must agree before the loop, which indexes both copies by the length of one.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            // Partition 5 is 544 sectors long, so a changed byte must lie from 557056 up to but
            // not including 835584.
            EXPECT_TRUE(i >= kLogical && i < kLogical + std::uint64_t{544} * 512)
                << "byte " << i << " outside partition 5";
            break;
        }
    }
    // A second reader confirms the label, since our own code could write and read it wrong in the
    // same way.
    if (HaveTool("mlabel")) {
        EXPECT_EQ(Shell("mlabel -s -i '" + img + "@@" + std::to_string(kLogical) + "' ::"),
                  " Volume label is RELABELLED \n");
    }
}

TEST(Partitions, PathThatExistsAsWrittenIsTakenWhole) {
    TempDir t;
    // The file name itself ends in ":5", which would otherwise be taken as a partition number.
    std::string odd = t.Copy("tiny.img", "tiny.img:5");
    EXPECT_EQ(LabelOf(*plat::MakeDrive(odd)), "TINY       ");
    // Not there as written: partition 5 of disk.img, even before disk.img exists.
    auto later = plat::MakeDrive(t.File("disk.img:5"));
    // The same drive object is used before and after the file appears, so the path has to be
    // looked up again at use and not settled once in MakeDrive.
    EXPECT_EQ(later->Ready(), 152);
    t.Copy("disk.img");
    EXPECT_EQ(LabelOf(*later), "LOGICAL    ");
}

// Damaged tables: sector 0 of disk.img patched.
TEST(Partitions, OnlySaneTablesAreRead) {
    // The offsets follow the MBR layout: the first entry is at 446, with its type at +4, start
    // sector at +8 and sector count at +12, and the signature is at 510. The numbers are
    // little-endian, so the count 0, 0, 1, 0 is 65536 sectors. In the last case type 0 empties
    // partition 1, and the first FAT volume left is logical partition 5.
    const struct {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;
        const char* label;  // of the drive over the whole image
    } cases[] = {
        {"no signature", 510, {0x55, 0x55}, "error 157"},
        {"status byte not 00h or 80h", 446, {0x12}, "error 157"},
        {"partition 1 starts at sector 0", 446 + 8, {0, 0, 0, 0}, "error 157"},
        {"partition 1 ends past the image", 446 + 12, {0, 0, 1, 0}, "error 157"},
        {"partition 1 empty: the next FAT one is read", 446 + 4, {0}, "LOGICAL    "},
    };
    TempDir t;
    for (const auto& c : cases) {
        // Copied anew for each case, so that the patches do not add up.
        std::string img = t.Copy("disk.img");
        Patch(img, c.at, c.bytes);
        EXPECT_EQ(LabelOf(*plat::MakeDrive(img)), c.label) << c.what;
    }
}

TEST(Partitions, LoopingChainOfLogicalPartitionsEnds) {
    // The second EBR (before partition 6) links to itself.
    TempDir t;
    std::string img = t.Copy("disk.img");
    std::vector<unsigned char> b = ReadHostFile(img);
    // The extended partition starts at sector 1056, where the first EBR lies. The second entry of
    // an EBR, 16 bytes after the first, links to the next one.
    const std::size_t firstLink = 1056 * 512 + 446 + 16;
    std::size_t second = b[firstLink + 8] | std::size_t{b[firstLink + 9]} << 8;  // from the extended partition's start
    // Links count from the start of the extended partition, not from the EBR that holds them, so
    // 1056 is added again.
    std::size_t secondLink = (1056 + second) * 512 + 446 + 16;
    // One whole 16-byte entry of type 05h, whose start is the value that led to this EBR.
    // Following it arrives at the same sector again, and a reader that does not notice would go
    // round without end.
    Patch(img, secondLink, {0, 0, 0, 0, 0x05, 0, 0, 0, b[firstLink + 8], b[firstLink + 9], 0, 0, 1, 0, 0, 0});
    auto io = plat::fat::MakeMemoryImage(ReadHostFile(img), false);
    std::vector<plat::fat::Partition> table;
    ASSERT_TRUE(plat::fat::ReadPartitionTable(*io, table));
    // The same four entries as in the undamaged image: partition 6 is listed once and still opens.
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.back().number, 6);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":6")), "LOGIC32    ");
}

TEST(Vhd, FixedDiskIsReadAsItsRawImage) {
    if (!HaveTool("mdir")) GTEST_SKIP() << "mtools not installed";
    // Both files are expected to hold the same volume, so mtools reads the raw one while the drive
    // reads the VHD.
    CompareWithMtools(*plat::MakeDrive(Fixture("tiny.vhd")), Fixture("tiny.img"));
}

TEST(Vhd, PartitionedDiskInAVhd) {
    // disk.img with a fixed-disk footer: its table must lie inside the raw part.
    TempDir t;
    std::vector<unsigned char> disk = ReadHostFile(Fixture("disk.img"));
    std::vector<unsigned char> vhd = ReadHostFile(Fixture("tiny.vhd"));
    // Only the last 512 bytes of tiny.vhd are taken, its footer, which turns the partitioned image
    // into a fixed VHD.
    disk.insert(disk.end(), vhd.end() - 512, vhd.end());
    std::string img = t.File("disk.vhd");
    WriteHostFile(img, disk);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":6")), "LOGIC32    ");
    // A footer whose checksum is wrong is no footer, but only bytes past the disk.
    disk[disk.size() - 512 + 64] ^= 1;
    WriteHostFile(img, disk);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":6")), "LOGIC32    ");
}

}  // namespace
