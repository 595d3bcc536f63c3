// Hard-disk images: the partition table as sfdisk numbers it, the partition a drive
// reads, and fixed-size VHD files read as the raw image they carry.
#include <gtest/gtest.h>

#include <regex>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_test_util.h"
#include "platform/media/partition_table.h"
#include "platform/media/vhd_dynamic.h"
#include "platform/media/vhd_footer.h"

namespace {

using namespace fat_test;

constexpr std::uint64_t kPrimary = std::uint64_t{32} * 512, kLogical = std::uint64_t{1088} * 512;

std::string LabelOf(plat::Drive& d) {
    Str11 label;
    bool found = false;
    if (plat::dos::Result r = d.GetLabel(label, found); Failed(r))
        return "error " + std::to_string(plat::dos::Number(r));
    return found ? label.str() : "<none>";
}

TEST(Partitions, NumberedAsSfdiskNumbersThem) {
    if (!HaveTool("sfdisk")) GTEST_SKIP() << "sfdisk not installed";
    auto io = plat::fat::MakeMemoryImage(ReadHostFile(Fixture("disk.img")), false);
    std::vector<plat::fat::Partition> table;
    ASSERT_TRUE(plat::fat::ReadPartitionTable(*io, table));
    // "disk.img5 : start=        1088, size=         544, type=1"
    std::string dump = Shell("sfdisk -d '" + Fixture("disk.img") + "'");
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
    for (const auto& c : cases) {
        auto d = plat::MakeDrive(Fixture("disk.img") + c.spec);
        EXPECT_EQ(LabelOf(*d), c.label) << c.spec;
    }
}

TEST(Partitions, PartitionsMatchMtoolsAtTheirOffsets) {
    if (!HaveTool("mdir") || !HaveTool("mtype")) GTEST_SKIP() << "mtools not installed";
    std::string img = Fixture("disk.img");
    CompareWithMtools(*plat::MakeDrive(img + ":1"), img + "@@" + std::to_string(kPrimary));
    CompareWithMtools(*plat::MakeDrive(img + ":5"), img + "@@" + std::to_string(kLogical));
}

TEST(Partitions, LabelIsWrittenIntoItsPartitionOnly) {
    TempDir t;
    std::string img = t.Copy("disk.img");
    std::vector<unsigned char> before = ReadHostFile(img);
    ASSERT_EQ(plat::MakeDrive(img + ":5")->SetLabel("RELABELLED"), plat::dos::Result::Ok);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":5")), "RELABELLED ");
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":1")), "PRIMARY    ");
    std::vector<unsigned char> after = ReadHostFile(img);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            EXPECT_TRUE(i >= kLogical && i < kLogical + std::uint64_t{544} * 512)
                << "byte " << i << " outside partition 5";
            break;
        }
    }
    if (HaveTool("mlabel")) {
        EXPECT_EQ(Shell("mlabel -s -i '" + img + "@@" + std::to_string(kLogical) + "' ::"),
                  " Volume label is RELABELLED \n");
    }
}

TEST(Partitions, PathThatExistsAsWrittenIsTakenWhole) {
    TempDir t;
    std::string odd = t.Copy("tiny.img", "tiny.img:5");
    EXPECT_EQ(LabelOf(*plat::MakeDrive(odd)), "TINY       ");
    // Not there as written: partition 5 of disk.img, even before disk.img exists.
    auto later = plat::MakeDrive(t.File("disk.img:5"));
    EXPECT_EQ(later->Ready(), plat::dos::Result::NotReady);
    t.Copy("disk.img");
    EXPECT_EQ(LabelOf(*later), "LOGICAL    ");
}

// Damaged tables: sector 0 of disk.img patched.
TEST(Partitions, OnlySaneTablesAreRead) {
    const struct {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;
        const char* label;  // of the drive over the whole image
    } cases[] = {
        {"no signature", 510, {0x55, 0x55}, "error 157"},
        {"status byte not 00h or 80h", 446, {0x12}, "error 157"},
        {"partition 1 starts at sector 0", 446 + 8, {0, 0, 0, 0}, "error 157"},
        {"partition 1 ends past the image: the next FAT one is read", 446 + 12, {0, 0, 1, 0}, "LOGICAL    "},
        {"partition 1 of 0 sectors", 446 + 12, {0, 0, 0, 0}, "error 157"},
        {"partition 1 empty: the next FAT one is read", 446 + 4, {0}, "LOGICAL    "},
    };
    TempDir t;
    for (const auto& c : cases) {
        std::string img = t.Copy("disk.img");
        Patch(img, c.at, c.bytes);
        EXPECT_EQ(LabelOf(*plat::MakeDrive(img)), c.label) << c.what;
    }
}

// An image cut short, or a table naming more disk than the file holds: each
// partition that lies in the file is read, one that does not is no medium.
TEST(Partitions, AnEntryPastTheEndRefusesOnlyItsOwnPartition) {
    TempDir t;
    std::string img = t.Copy("disk.img");
    // Slot 3 (empty) made a FAT12 partition from sector 3000, 5000 sectors long.
    Patch(img, 446 + 2 * 16, {0, 0, 0, 0, 0x01, 0, 0, 0, 0xB8, 0x0B, 0, 0, 0x88, 0x13, 0, 0});
    const struct {
        const char* spec;
        const char* label;
    } cases[] = {{"", "PRIMARY    "}, {":1", "PRIMARY    "}, {":5", "LOGICAL    "}, {":3", "error 157"}};
    for (const auto& c : cases) EXPECT_EQ(LabelOf(*plat::MakeDrive(img + c.spec)), c.label) << c.spec;
}

TEST(Partitions, LoopingChainOfLogicalPartitionsEnds) {
    // The second EBR (before partition 6) links to itself.
    TempDir t;
    std::string img = t.Copy("disk.img");
    std::vector<unsigned char> b = ReadHostFile(img);
    const std::size_t firstLink = 1056 * 512 + 446 + 16;
    std::size_t second = b[firstLink + 8] | std::size_t{b[firstLink + 9]} << 8;  // from the extended partition's start
    std::size_t secondLink = (1056 + second) * 512 + 446 + 16;
    Patch(img, secondLink, {0, 0, 0, 0, 0x05, 0, 0, 0, b[firstLink + 8], b[firstLink + 9], 0, 0, 1, 0, 0, 0});
    auto io = plat::fat::MakeMemoryImage(ReadHostFile(img), false);
    std::vector<plat::fat::Partition> table;
    ASSERT_TRUE(plat::fat::ReadPartitionTable(*io, table));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.back().number, 6);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":6")), "LOGIC32    ");
}

// "N start size" of each partition sfdisk -d lists.
std::vector<std::string> SfdiskPartitions(const std::string& img) {
    std::string dump = Shell("sfdisk -d '" + img + "'");
    std::regex line(R"(img(\d+) : start= *(\d+), size= *(\d+))");
    std::vector<std::string> out;
    for (std::sregex_iterator it(dump.begin(), dump.end(), line), end; it != end; ++it)
        out.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    return out;
}

std::vector<std::string> OurPartitions(const std::string& img) {
    auto io = plat::fat::MakeMemoryImage(ReadHostFile(img), false);
    std::vector<plat::fat::Partition> table;
    std::vector<std::string> out;
    if (!plat::fat::ReadPartitionTable(*io, table)) return out;
    for (const plat::fat::Partition& p : table)
        out.push_back(std::to_string(p.number) + " " + std::to_string(p.firstSector) + " " +
                      std::to_string(p.sectorCount));
    return out;
}

// gpt.img (sfdisk): FAT partitions 1 (GPTONE, sector 64) and 3 (GPTTHREE, sector 640),
// slot 2 unused.
constexpr std::uint64_t kGptOne = 64ull * 512, kGptThree = 640ull * 512;

TEST(Gpt, NumberedAsSfdiskNumbersThem) {
    EXPECT_EQ(OurPartitions(Fixture("gpt.img")), (std::vector<std::string>{"1 64 512", "3 640 1024"}));
    if (!HaveTool("sfdisk")) GTEST_SKIP() << "sfdisk not installed";
    EXPECT_EQ(OurPartitions(Fixture("gpt.img")), SfdiskPartitions(Fixture("gpt.img")));
}

TEST(Gpt, PartitionsMatchMtoolsAtTheirOffsets) {
    if (!HaveTool("mdir") || !HaveTool("mtype")) GTEST_SKIP() << "mtools not installed";
    std::string img = Fixture("gpt.img");
    CompareWithMtools(*plat::MakeDrive(img + ":1"), img + "@@" + std::to_string(kGptOne));
    CompareWithMtools(*plat::MakeDrive(img + ":3"), img + "@@" + std::to_string(kGptThree));
}

// Sector 0 and the GPT headers of gpt.img patched: a hybrid MBR (an MBR entry 2 for the
// region of GPT partition 3 beside the protective one), and damaged headers.
TEST(Gpt, HybridMbrIsReadAsGptAndDamagedHeadersFallBack) {
    const std::vector<unsigned char> hybrid = {0, 0, 0, 0, 0x01, 0, 0, 0, 0x80, 0x02, 0, 0, 0x00, 0x04, 0, 0};
    const std::uint64_t backup = 2047ull * 512;
    const struct {
        const char* what;
        std::vector<std::pair<std::uint64_t, std::vector<unsigned char>>> patches;
        std::vector<std::pair<const char*, const char*>> labels;  // ":N" and its label
    } cases[] = {
        {"as made", {}, {{"", "GPTONE     "}, {":1", "GPTONE     "}, {":2", "error 157"}, {":3", "GPTTHREE   "}}},
        {"hybrid MBR", {{446 + 16, hybrid}}, {{":2", "error 157"}, {":3", "GPTTHREE   "}}},
        {"primary header spoilt: the backup is read", {{512 + 16, {0, 0, 0, 0}}}, {{":3", "GPTTHREE   "}}},
        {"both headers spoilt: the hybrid MBR's own entries",
         {{446 + 16, hybrid}, {512 + 16, {0, 0, 0, 0}}, {backup + 16, {0, 0, 0, 0}}},
         {{":2", "GPTTHREE   "}, {":3", "error 157"}}},
    };
    TempDir t;
    for (const auto& c : cases) {
        std::string img = t.Copy("gpt.img");
        for (const auto& [at, bytes] : c.patches) Patch(img, at, bytes);
        for (const auto& [spec, label] : c.labels)
            EXPECT_EQ(LabelOf(*plat::MakeDrive(img + spec)), label) << c.what << " " << spec;
    }
}

TEST(Vhd, FixedDiskIsReadAsItsRawImage) {
    if (!HaveTool("mdir")) GTEST_SKIP() << "mtools not installed";
    CompareWithMtools(*plat::MakeDrive(Fixture("tiny.vhd")), Fixture("tiny.img"));
}

TEST(Vhd, PartitionedDiskInAVhd) {
    // disk.img with a fixed-disk footer: its table must lie inside the raw part.
    TempDir t;
    std::vector<unsigned char> disk = ReadHostFile(Fixture("disk.img"));
    std::vector<unsigned char> vhd = ReadHostFile(Fixture("tiny.vhd"));
    disk.insert(disk.end(), vhd.end() - 512, vhd.end());
    std::string img = t.File("disk.vhd");
    WriteHostFile(img, disk);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":6")), "LOGIC32    ");
    // A footer whose checksum is wrong is no footer, but only bytes past the disk.
    disk[disk.size() - 512 + 64] ^= 1;
    WriteHostFile(img, disk);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":6")), "LOGIC32    ");
}

// dynamic.vhd: disk.img as a dynamic VHD made by qemu-img; compared with what
// qemu-img gives converting it back.
TEST(Vhd, DynamicDiskMatchesItsConversionBack) {
    if (!HaveTool("qemu-img") || !HaveTool("mdir")) GTEST_SKIP() << "qemu-utils or mtools not installed";
    TempDir t;
    std::string raw = t.File("back.img");
    Shell("qemu-img convert -f vpc -O raw '" + Fixture("dynamic.vhd") + "' '" + raw + "'");
    std::string vhd = Fixture("dynamic.vhd");
    CompareWithMtools(*plat::MakeDrive(vhd + ":1"), raw + "@@" + std::to_string(kPrimary));
    CompareWithMtools(*plat::MakeDrive(vhd + ":5"), raw + "@@" + std::to_string(kLogical));
    EXPECT_EQ(LabelOf(*plat::MakeDrive(vhd + ":6")), "LOGIC32    ");
}

// Blocks never written read as zeros: a disk of mostly nothing, made sparse by
// qemu-img, decoded byte for byte.
TEST(Vhd, DynamicDiskReadsUnwrittenBlocksAsZeros) {
    if (!HaveTool("qemu-img")) GTEST_SKIP() << "qemu-utils not installed";
    TempDir t;
    std::vector<unsigned char> disk = ReadHostFile(Fixture("disk.img"));
    disk.resize(7 << 20, 0);
    for (std::size_t i = 0; i < 512; ++i) disk[disk.size() - 512 + i] = static_cast<unsigned char>(i * 7);
    WriteHostFile(t.File("sparse.img"), disk);
    Shell("qemu-img convert -f raw -O vpc -o subformat=dynamic '" + t.File("sparse.img") + "' '" + t.File("s.vhd") +
          "'");
    ASSERT_LT(fs::file_size(t.File("s.vhd")), disk.size());  // some blocks left out
    std::shared_ptr<plat::fat::ImageIo> file = plat::fat::MakeMemoryImage(ReadHostFile(t.File("s.vhd")), false);
    std::optional<plat::fat::VhdFooter> footer = plat::fat::ReadVhdFooter(*file);
    ASSERT_TRUE(footer);
    std::shared_ptr<plat::fat::ImageIo> decoded;
    ASSERT_EQ(plat::fat::OpenDynamicVhd(file, *footer, decoded), plat::dos::Result::Ok);
    ASSERT_GE(decoded->Size(), disk.size());  // rounded up to a whole geometry
    std::vector<unsigned char> back(static_cast<std::size_t>(decoded->Size()));
    ASSERT_EQ(decoded->ReadAt(0, back.data(), back.size()), plat::dos::Result::Ok);
    EXPECT_TRUE(std::equal(disk.begin(), disk.end(), back.begin()));
    EXPECT_TRUE(std::all_of(back.begin() + static_cast<std::ptrdiff_t>(disk.size()), back.end(),
                            [](unsigned char b) { return b == 0; }));
}

// The footer (at the end and its copy at the start) patched: a differencing disk, whose
// parent is not read; a footer at the end cut off; a damaged dynamic disk header.
TEST(Vhd, DifferencingAndDamagedDynamicDisks) {
    std::vector<unsigned char> good = ReadHostFile(Fixture("dynamic.vhd"));
    auto setType = [](std::vector<unsigned char>& b, std::size_t at, unsigned char type) {
        b[at + 63] = type;
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < 512; ++i)
            if (i < 64 || i >= 68) sum += b[at + i];
        sum = ~sum;
        for (int i = 0; i < 4; ++i)
            b[at + 64 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(sum >> (24 - 8 * i));
    };
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* label;  // of partition 5
    } cases[] = {
        {"differencing", [&](auto& b) { setType(b, 0, 4), setType(b, b.size() - 512, 4); }, "error 157"},
        {"the footer at the end cut off: the copy at the start", [](auto& b) { b.resize(b.size() - 512); },
         "LOGICAL    "},
        {"the dynamic header's checksum wrong", [](auto& b) { b[512 + 36] ^= 1; }, "error 157"},
    };
    TempDir t;
    for (const auto& c : cases) {
        std::vector<unsigned char> b = good;
        c.damage(b);
        std::string img = t.File("d.vhd");
        WriteHostFile(img, b);
        EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":5")), c.label) << c.what;
    }
}

TEST(Vhd, LabelIsWrittenIntoADynamicDisk) {
    TempDir t;
    std::string img = t.Copy("dynamic.vhd");
    ASSERT_EQ(plat::MakeDrive(img + ":5")->SetLabel("SPARSE"), plat::dos::Result::Ok);
    EXPECT_EQ(LabelOf(*plat::MakeDrive(img + ":5")), "SPARSE     ");
    if (!HaveTool("qemu-img") || !HaveTool("mlabel")) return;
    Shell("qemu-img convert -f vpc -O raw '" + img + "' '" + t.File("back.img") + "'");
    EXPECT_EQ(Shell("mlabel -s -i '" + t.File("back.img") + "@@" + std::to_string(kLogical) + "' ::"),
              " Volume label is SPARSE     \n");
}

}  // namespace
