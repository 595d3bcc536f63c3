// Boot sectors of the diskette formats and of a FAT16 superfloppy, read by the image
// reader; the DOS 1 diskettes that carry no BPB.
#include "platform/media/fat_image.h"

#include <gtest/gtest.h>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_test_util.h"

namespace {

using namespace fat_test;

// clusters is the expected count of data clusters. For 360K: 1 reserved + 2 FATs of 2 + 7 root
// sectors (112 * 32 / 512) = 12, and (720 - 12) / 2 = 354.
struct Format {
    int kb;
    std::uint32_t sectorsPerCluster, rootEntries, totalSectors, sectorsPerFat;
    std::uint8_t media;
    std::uint32_t clusters;
};

// The DOS diskette formats, as mformat -f makes them.
const Format kFormats[] = {
    {160, 1, 64, 320, 1, 0xFE, 313},     {180, 1, 64, 360, 2, 0xFC, 351},     {320, 2, 112, 640, 1, 0xFF, 315},
    {360, 2, 112, 720, 2, 0xFD, 354},    {720, 2, 112, 1440, 3, 0xF9, 713},   {1200, 1, 224, 2400, 7, 0xF9, 2371},
    {1440, 1, 224, 2880, 9, 0xF0, 2847}, {2880, 2, 240, 5760, 9, 0xF0, 2863},
};

// Each format is made fresh by mformat, so the parser is checked against another program's boot
// sectors. The drive must then agree with the parsed geometry.
TEST(FatImage, DisketteFormatsGiveTheirGeometry) {
    if (!HaveTool("mformat")) GTEST_SKIP() << "mtools not installed";
    TempDir t;
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.kb);
        std::string img = t.File(std::to_string(f.kb) + ".img");
        Shell("mformat -C -f " + std::to_string(f.kb) + " -N 1 -i '" + img + "' ::");
        std::vector<unsigned char> boot = ReadHostFile(img);
        ASSERT_EQ(boot.size(), std::size_t(f.kb) * 1024);
        plat::fat::Geometry g;
        ASSERT_TRUE(plat::fat::ParseBootSector(boot.data(), 512, g));
        EXPECT_EQ(g.bytesPerSector, 512u);
        EXPECT_EQ(g.sectorsPerCluster, f.sectorsPerCluster);
        EXPECT_EQ(g.reservedSectors, 1u);
        EXPECT_EQ(g.fatCount, 2u);
        EXPECT_EQ(g.rootEntries, f.rootEntries);
        EXPECT_EQ(g.totalSectors, f.totalSectors);
        EXPECT_EQ(g.sectorsPerFat, f.sectorsPerFat);
        EXPECT_EQ(g.media, f.media);
        EXPECT_EQ(g.clusterCount, f.clusters);
        EXPECT_EQ(g.fatBits, 12);
        EXPECT_TRUE(g.extendedBoot);

        plat::dos::DiskFreeInfo info;
        // Goes through the whole drive, so the FAT is loaded and its free entries counted, where
        // the checks above saw the boot sector alone.
        ASSERT_EQ(plat::MakeImageDrive(img)->DiskFree(info), plat::dos::Result::Ok);
        EXPECT_EQ(info.freeClusters, f.clusters);  // an empty disk
        EXPECT_EQ(info.totalClusters, f.clusters);
    }
}

TEST(FatImage, Fat16SuperfloppyIsRead) {
    if (!HaveTool("mkfs.fat") || !HaveTool("mcopy")) GTEST_SKIP() << "dosfstools or mtools not installed";
    TempDir t;
    std::string img = t.File("super.img");
    std::string src = t.File("data.bin");
    std::string data;
    // 7 is odd, so every run of 256 bytes holds each byte value once, among them 0, line ends and
    // 1Ah.
    for (int i = 0; i < 20000; ++i) data += static_cast<char>(i * 7 + 3);
    { std::ofstream(src, std::ios::binary) << data; }
    // 4096 blocks of 1 KiB are 8192 sectors. With one sector a cluster the count stays above 4085
    // once the FATs and root directory are taken off; with two it would fall below that and be
    // read as FAT12.
    Shell("mkfs.fat -C -F 16 -s 1 -i 12345678 -n SUPER '" + img + "' 4096 >/dev/null");
    Shell("mcopy -i '" + img + "' '" + src + "' ::DATA.BIN");

    std::vector<unsigned char> boot = ReadHostFile(img);
    ASSERT_GE(boot.size(), 512u);
    plat::fat::Geometry g;
    ASSERT_TRUE(plat::fat::ParseBootSector(boot.data(), 512, g));
    EXPECT_EQ(g.fatBits, 16);
    EXPECT_GE(g.clusterCount, 4085u);

    auto d = plat::MakeImageDrive(img);
    std::string back;
    ASSERT_EQ(ReadWhole(*d, {}, "DATA.BIN", back), 0);
    EXPECT_EQ(back, data);
    Str11 label;
    bool found = false;
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    // The label comes back padded with blanks to its 11 bytes.
    EXPECT_EQ(label.view(), "SUPER      ");
    plat::dos::DiskFreeInfo info;
    ASSERT_EQ(d->DiskFree(info), plat::dos::Result::Ok);
    // 20000 bytes take 40 clusters of 512 (39 hold only 19968). The label costs none, since a
    // FAT16 root directory lies outside the data clusters.
    EXPECT_EQ(info.freeClusters, g.clusterCount - (20000 + 511) / 512);
}

TEST(FatImage, Dos1DisketteWithoutBpbIsKnownByItsMediaByte) {
    TempDir t;
    std::string img = t.Copy("blank160.img");
    // Bytes 11 to 61 become 0, so the sector size reads as 0 and ParseBootSector fails.
    // ProbeGeometry then turns to the start of the FAT at byte 512, which this leaves alone.
    Patch(img, 11, std::vector<unsigned char>(51, 0));  // the whole BPB gone
    auto d = plat::MakeImageDrive(img);
    ASSERT_EQ(d->Ready(), plat::dos::Result::Ok);
    plat::DirEntry e;
    EXPECT_EQ(d->Lookup({"MANY"}, "F20.TXT", e), plat::dos::Result::Ok);
    plat::dos::DiskFreeInfo info;
    ASSERT_EQ(d->DiskFree(info), plat::dos::Result::Ok);
    // 320 sectors less 1 reserved, 2 FATs of 1 and 4 root sectors (64 * 32 / 512) leave 313 of one
    // cluster each.
    EXPECT_EQ(info.totalClusters, 313u);

    // The same bytes in an image of another size are no diskette.
    std::string cut = t.File("cut.img");
    fs::copy_file(img, cut);
    // One sector short of the 163840 bytes that go with media byte FE; Dos1Geometry wants the
    // exact size.
    fs::resize_file(cut, 160 * 1024 - 512);
    EXPECT_EQ(plat::MakeImageDrive(cut)->Ready(), plat::dos::Result::UnknownMedia);
}

TEST(FatImage, ImpossibleBootSectorsAreRejected) {
    std::vector<unsigned char> good = ReadHostFile(Fixture("label360.img"));
    good.resize(512);
    plat::fat::Geometry g;
    // The unpatched sector must pass first, or the rejections below would prove nothing about the
    // patched bytes.
    ASSERT_TRUE(plat::fat::ParseBootSector(good.data(), good.size(), g));
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;
    };
    // Each case overwrites bytes at one offset. Zeroing the root entries or the sectors per FAT
    // alone does not make the sector FAT32, which needs both to be 0. A total of 12 sectors equals
    // what the reserved sector, FATs and root of a 360K disk take up.
    const Case cases[] = {
        {"bytes per sector 0", 11, {0, 0}},
        {"bytes per sector 500", 11, {0xF4, 0x01}},
        {"sectors per cluster 0", 13, {0}},
        {"sectors per cluster 3", 13, {3}},
        {"no reserved sector", 14, {0, 0}},
        {"no FAT", 16, {0}},
        {"no root entries", 17, {0, 0}},
        {"FAT of 0 sectors (FAT32)", 22, {0, 0}},
        {"no data area", 19, {12, 0}},
        {"media byte", 21, {0x12}},
        {"too many clusters for FAT16", 19, {0, 0}},  // with the large total below
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> b = good;
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(c.at));
        // With the 16-bit total at 0 the parser takes the 32-bit one: 0x00100000 is 1048576
        // sectors, far past the 65524 clusters FAT16 can have.
        if (std::string(c.what) == "too many clusters for FAT16") {
            b[13] = 1;
            b[32] = 0;
            b[33] = 0;
            b[34] = 0x10;  // 1 M sectors of one cluster each
            b[35] = 0;
        }
        EXPECT_FALSE(plat::fat::ParseBootSector(b.data(), b.size(), g)) << c.what;
    }
    // The fields run up to byte 90, so 61 bytes are refused before any of them is read.
    EXPECT_FALSE(plat::fat::ParseBootSector(good.data(), 61, g));
}

}  // namespace
