// FAT32 volumes: known by their BPB, read as mdir reads them, labels written where
// DOS and the checkers look for them.
#include <gtest/gtest.h>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_image.h"
#include "platform/media/fat_test_util.h"

namespace {

using namespace fat_test;

// The resize keeps the first 512 bytes; a shorter file would be padded with zeros.
std::vector<unsigned char> BootSector(const std::string& img) {
    std::vector<unsigned char> b = ReadHostFile(img);
    b.resize(512);
    return b;
}

// Reads the image file afresh on each call, so a test sees the bytes that reached the file and not
// what a drive object reports. The range must lie within the file.
std::string Field(const std::string& img, std::size_t at, std::size_t n) {
    std::vector<unsigned char> b = ReadHostFile(img);
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// The -n option makes fsck.fat check without repairing, and a nonzero exit means it found
// something. Without the tool the check is passed over, so the rest of the test still counts.
void ExpectClean(const std::string& img) {
    if (!HaveTool("fsck.fat")) return;
    EXPECT_EQ(std::system(("fsck.fat -n '" + img + "' >/dev/null 2>&1").c_str()), 0) << img;
}

// A FAT32 volume of 40 MB in clusters of one sector (more than 65525 of them, so that
// mtools reads it as FAT32), with files and directories made by mtools. BIG.DAT fills
// the low clusters, so HIGH and what it holds lie above cluster 65535.
std::string MakeFat32WithFiles(const TempDir& t) {
    std::string img = t.File("fat32big.img");
    std::string src = t.File("src");
    fs::create_directories(src);
    auto file = [&](const std::string& name, const std::string& text, const char* date) {
        std::ofstream(src + "/" + name, std::ios::binary) << text;
        Shell("touch -d '" + std::string(date) + "' '" + src + "/" + name + "'");
    };
    std::string spread;
    // 3000 bytes take six clusters of 512. As 512 is no multiple of 26, each cluster starts at a
    // different letter, and clusters read in the wrong order would show.
    for (int i = 0; i < 3000; ++i) spread += static_cast<char>('A' + i % 26);
    file("README.TXT", "FAT32 test\r\n", "2001-02-03 04:05:06");
    file("SPREAD.TXT", spread, "2002-02-02 02:02:02");
    file("HIDDEN.SYS", "hidden\r\n", "1995-05-05 05:05:04");
    // The latest time a FAT directory entry can hold: years count from 1980 in seven bits, seconds
    // in steps of two.
    file("DEEP.TXT", "deep\r\n", "2107-12-31 23:59:58");
    // 34000000 bytes need 66407 clusters of 512, enough to push what is allocated after them past
    // 65535.
    Shell("truncate -s 34000000 '" + src + "/BIG.DAT'");
    std::string m = " -i '" + img + "' ";
    Shell("TZ=UTC mkfs.fat -C -F 32 -s 1 -S 512 -i 0F32F32F -n 'DEXLO FAT32' '" + img + "' 40000 >/dev/null 2>&1");
    // BIG.DAT has to be copied before the directories are made, or they would get low cluster
    // numbers. The -m option keeps the file times set by touch.
    Shell("cd '" + src + "' && TZ=UTC mcopy -m" + m + "README.TXT SPREAD.TXT HIDDEN.SYS BIG.DAT ::");
    Shell("mattrib" + m + "+h ::HIDDEN.SYS");
    Shell("mmd" + m + "::MANY ::HIGH ::HIGH/NESTED");
    for (int i = 0; i < 40; ++i)
        file("F" + std::to_string(i) + ".TXT", "file " + std::to_string(i), "1990-01-01 00:00:00");
    // The pattern matches only F0.TXT to F39.TXT, as no other file in src begins with F.
    Shell("cd '" + src + "' && TZ=UTC mcopy -m" + m + "F*.TXT ::MANY");
    Shell("cd '" + src + "' && TZ=UTC mcopy -m" + m + "DEEP.TXT ::HIGH/NESTED");
    return img;
}

TEST(Fat32, KnownByItsBpbNotItsClusterCount) {
    std::vector<unsigned char> boot = BootSector(Fixture("fat32.img"));
    plat::fat::Geometry g;
    ASSERT_TRUE(plat::fat::ParseBootSector(boot.data(), boot.size(), g));
    EXPECT_EQ(g.fatBits, 32);
    EXPECT_LT(g.clusterCount, 4085u);  // a FAT12 count, read as FAT32 all the same
    EXPECT_EQ(g.rootEntries, 0u);
    EXPECT_EQ(g.rootCluster, 2u);
    EXPECT_EQ(g.backupBootSector, 6u);
    EXPECT_EQ(g.bootLabelOffset, 71u);

    auto d = plat::MakeImageDrive(Fixture("fat32.img"));
    ASSERT_EQ(d->Ready(), plat::dos::Result::Ok);
    Str11 label;
    bool found = false;
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_TRUE(found);
    EXPECT_EQ(label.view(), "DEXLO32    ");
    std::vector<plat::DirEntry> root;
    ASSERT_EQ(d->List({}, root), plat::dos::Result::Ok);
    // The label just found is itself an entry of the root directory, but List leaves it out.
    EXPECT_TRUE(root.empty());
    plat::dos::DiskFreeInfo info;
    ASSERT_EQ(d->DiskFree(info), plat::dos::Result::Ok);
    EXPECT_EQ(info.freeClusters, g.clusterCount - 1u);  // the root takes one
}

TEST(Fat32, ImpossibleBpbsAreRejected) {
    std::vector<unsigned char> good = BootSector(Fixture("fat32.img"));
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;
    };
    // Each case changes one little-endian field of a good boot sector, so nothing else can cause
    // the refusal. Root cluster {0, 0, 1, 0} is 65536, far more than this small volume has; in
    // 0x85 the high bit turns FAT mirroring off and the low four bits choose FAT 5.
    const Case cases[] = {
        {"version 1", 42, {1, 0}},
        {"root cluster 0", 44, {0, 0, 0, 0}},
        {"root cluster past the disk", 44, {0, 0, 1, 0}},
        {"the FAT in use past the FAT count", 40, {0x85, 0}},
        {"FAT of 0 sectors", 36, {0, 0, 0, 0}},
    };
    plat::fat::Geometry g;
    for (const Case& c : cases) {
        std::vector<unsigned char> b = good;
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_FALSE(plat::fat::ParseBootSector(b.data(), b.size(), g)) << c.what;
    }
}

TEST(Fat32, ListingsContentsLabelAndFreeSpaceMatchMtools) {
    if (!HaveTool("mkfs.fat") || !HaveTool("mcopy") || !HaveTool("truncate")) {
        GTEST_SKIP() << "dosfstools, mtools or coreutils not installed: the FAT32 volume is made at test time";
    }
    TempDir t;
    std::string img = MakeFat32WithFiles(t);
    auto d = plat::MakeImageDrive(img);
    ASSERT_EQ(d->Ready(), plat::dos::Result::Ok);
    plat::DirEntry high;
    // HIGH starts above cluster 65535, so a reader using only the low 16 bits of its first cluster
    // would look in the wrong place and miss NESTED.
    ASSERT_EQ(d->Lookup({"HIGH"}, "NESTED", high), plat::dos::Result::Ok);
    std::vector<plat::DirEntry> many;
    ASSERT_EQ(d->List({"MANY"}, many), plat::dos::Result::Ok);
    // The 40 files plus the . and .. entries, which List returns too: 16 + 16 + 10 over the
    // clusters of the chain.
    EXPECT_EQ(many.size(), 42u);  // over three clusters of 16 entries
    CompareWithMtools(*d, img);
}

TEST(Fat32, LabelGoesToTheRootTheBootSectorAndItsBackup) {
    TempDir t;
    std::string img = t.Copy("fat32.img");
    auto d = plat::MakeImageDrive(img);
    ASSERT_EQ(d->SetLabel("RENAMED"), plat::dos::Result::Ok);
    EXPECT_EQ(Field(img, 71, 11), "RENAMED    ");
    // The backup boot sector is sector 6, so its label lies at 6 * 512 + 71 = 3143.
    EXPECT_EQ(Field(img, 6 * 512 + 71, 11), "RENAMED    ");
    Str11 label;
    bool found = false;
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_EQ(label.view(), "RENAMED    ");
    ExpectClean(img);

    // Without a label entry the label is created in the root's first free slot.
    std::vector<unsigned char> b = ReadHostFile(img);
    plat::fat::Geometry g;
    ASSERT_TRUE(plat::fat::ParseBootSector(b.data(), 512, g));
    // E5h in the first name byte marks a directory entry as deleted. The label is the first entry
    // of the root, which starts at cluster 2.
    Patch(img, g.ClusterOffset(2), {0xE5});
    // The boot sector still says RENAMED, so finding nothing shows that the label is taken from
    // the root. The drive was opened before the patch, so it must also look at the image again.
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_FALSE(found);
    ASSERT_EQ(d->SetLabel("CREATED"), plat::dos::Result::Ok);
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_EQ(label.view(), "CREATED    ");
    EXPECT_EQ(Field(img, 6 * 512 + 71, 11), "CREATED    ");
    ExpectClean(img);
}

TEST(Fat32, LabelWrittenIsWhatMtoolsReads) {
    if (!HaveTool("mkfs.fat") || !HaveTool("mlabel") || !HaveTool("truncate")) {
        GTEST_SKIP() << "dosfstools, mtools or coreutils not installed: the FAT32 volume is made at test time";
    }
    TempDir t;
    std::string img = MakeFat32WithFiles(t);
    // The drive is a temporary, gone at the end of this statement, before mlabel opens the image.
    ASSERT_EQ(plat::MakeImageDrive(img)->SetLabel("NEW LABEL"), plat::dos::Result::Ok);
    EXPECT_EQ(Shell("mlabel -s -i '" + img + "' ::"), " Volume label is NEW LABEL  \n");
    ExpectClean(img);
}

TEST(Fat32, LoopingRootChainKeepsWhatWasRead) {
    if (!HaveTool("mkfs.fat") || !HaveTool("mcopy") || !HaveTool("truncate")) {
        GTEST_SKIP() << "dosfstools, mtools or coreutils not installed: the FAT32 volume is made at test time";
    }
    TempDir t;
    std::string img = MakeFat32WithFiles(t);
    std::vector<unsigned char> b = ReadHostFile(img);
    plat::fat::Geometry g;
    ASSERT_TRUE(plat::fat::ParseBootSector(b.data(), 512, g));
    // Fill the root's one cluster with live entries and point its FAT entry back at it.
    std::vector<plat::DirEntry> before;
    ASSERT_EQ(plat::MakeImageDrive(img)->List({}, before), plat::dos::Result::Ok);
    // The label takes one slot that List does not report, hence the + 1: six names and the label
    // fill slots 0 to 6, and the padding goes into 7 to 15. An unused slot begins with a zero
    // byte, which ends a directory, so with any left the listing would stop before following the
    // chain.
    for (std::size_t slot = before.size() + 1; slot < 16; ++slot) {
        std::vector<unsigned char> e(32, 0);
        // Eight blanks make the name at least 12 characters long, so 11 can be copied for
        // one-digit and two-digit slots alike.
        std::string name = "PAD" + std::to_string(slot) + "        ";
        std::copy_n(name.begin(), 11, e.begin());
        e[11] = 0x20;
        Patch(img, g.ClusterOffset(2) + slot * 32, e);
    }
    // FAT32 entries take four bytes, so the one for cluster 2 is at byte 8 of the first FAT.
    Patch(img, g.SectorOffset(g.reservedSectors) + std::uint64_t{2} * 4, {2, 0, 0, 0});
    std::vector<plat::DirEntry> got;
    // The loop is reported as an error, yet the entries read before it was noticed stay in got.
    EXPECT_EQ(plat::MakeImageDrive(img)->List({}, got), plat::dos::Result::ReadError);
    EXPECT_EQ(got.size(), 15u);  // the cluster's entries, once
}

}  // namespace
