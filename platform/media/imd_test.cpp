// ImageDisk files: read as the FAT diskette they record, whatever the order of their
// sectors; sectors recorded with errors or not at all; damaged files.
#include <gtest/gtest.h>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_test_util.h"
#include "platform/media/imd_image.h"

namespace {

using namespace fat_test;

TEST(ImageDisk, ReadsAsTheDisketteItRecords) {
    // label360.imd holds label360.img with interleaved sectors, compressed records,
    // cylinder and head maps and a double-stepped track.
    auto io = plat::fat::MakeMemoryImage(ReadHostFile(Fixture("label360.imd")), false);
    std::shared_ptr<plat::fat::ImageIo> decoded;
    ASSERT_EQ(plat::fat::DecodeImageDisk(*io, decoded), plat::dos::Result::Ok);
    std::vector<unsigned char> raw = ReadHostFile(Fixture("label360.img"));
    ASSERT_EQ(decoded->Size(), raw.size());
    std::vector<unsigned char> back(raw.size());
    ASSERT_EQ(decoded->ReadAt(0, back.data(), back.size()), plat::dos::Result::Ok);
    EXPECT_TRUE(back == raw);

    if (!HaveTool("mdir")) GTEST_SKIP() << "mtools not installed";
    CompareWithMtools(*plat::MakeImageDrive(Fixture("label360.imd")), Fixture("label360.img"));
}

TEST(ImageDisk, IsReadOnly) {
    TempDir t;
    std::string img = t.Copy("label360.imd");
    auto d = plat::MakeImageDrive(img);
    EXPECT_EQ(d->SetLabel("NEW"), plat::dos::Result::WriteProtected);
    EXPECT_EQ(ReadHostFile(img), ReadHostFile(Fixture("label360.imd")));
}

TEST(ImageDisk, SectorsWithErrorsOrNoDataGiveTheirDiskErrors) {
    // damaged.imd: FRAG.TXT's first sector has a data error; the root's second sector
    // (after its end mark, never needed) was not read.
    auto d = plat::MakeImageDrive(Fixture("damaged.imd"));
    std::vector<plat::DirEntry> root;
    EXPECT_EQ(d->List({}, root), plat::dos::Result::Ok);
    EXPECT_EQ(root.size(), 10u);
    std::string s;
    EXPECT_EQ(ReadWhole(*d, {}, "FRAG.TXT", s), 154);
    EXPECT_EQ(ReadWhole(*d, {}, "README.TXT", s), 0);
    EXPECT_EQ(s, "Dexlo test disk\r\n");
    auto io = plat::fat::MakeMemoryImage(ReadHostFile(Fixture("damaged.imd")), false);
    std::shared_ptr<plat::fat::ImageIo> decoded;
    ASSERT_EQ(plat::fat::DecodeImageDisk(*io, decoded), plat::dos::Result::Ok);
    char sector[512];
    EXPECT_EQ(decoded->ReadAt(std::uint64_t{6} * 512, sector, sizeof sector), plat::dos::Result::SectorNotFound);
}

TEST(ImageDisk, AStraySectorIdMovesNoOtherSector) {
    // stray.imd: label360.imd with a sector numbered 66 added to track 2/1.
    if (!HaveTool("mdir")) GTEST_SKIP() << "mtools not installed";
    CompareWithMtools(*plat::MakeImageDrive(Fixture("stray.imd")), Fixture("label360.img"));
}

// A file cut short or zeroed from some point on: the tracks before the damage are read,
// the sectors of the rest are not recorded.
TEST(ImageDisk, DamageFurtherOnKeepsTheTracksBeforeIt) {
    std::vector<unsigned char> good = ReadHostFile(Fixture("label360.imd"));
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"cut inside a sector", [](auto& b) { b.resize(b.size() - 100); }},
        {"cut after the first cylinders", [](auto& b) { b.resize(b.size() / 2); }},
        {"zeroed after the first cylinders", [](auto& b) { std::fill(b.begin() + 7000, b.begin() + 7600, 0); }},
    };
    TempDir t;
    for (const auto& c : cases) {
        std::vector<unsigned char> b = good;
        c.damage(b);
        std::string img = t.File("cut.imd");
        WriteHostFile(img, b);
        auto d = plat::MakeImageDrive(img);
        std::vector<plat::DirEntry> root;
        EXPECT_EQ(d->List({}, root), plat::dos::Result::Ok) << c.what;
        EXPECT_EQ(root.size(), 10u) << c.what;
        std::string s;
        EXPECT_EQ(ReadWhole(*d, {}, "README.TXT", s), 0) << c.what;
        auto io = plat::fat::MakeMemoryImage(b, false);
        std::shared_ptr<plat::fat::ImageIo> decoded;
        ASSERT_EQ(plat::fat::DecodeImageDisk(*io, decoded), plat::dos::Result::Ok) << c.what;
        EXPECT_EQ(decoded->Size(), 360u * 1024) << c.what;  // as large as its boot sector says
        char sector[512];
        EXPECT_EQ(decoded->ReadAt(decoded->Size() - 512, sector, sizeof sector), plat::dos::Result::SectorNotFound)
            << c.what;
    }
}

// The header and the first track record of label360.imd, damaged.
TEST(ImageDisk, DamagedFilesAreNoMedium) {
    std::vector<unsigned char> good = ReadHostFile(Fixture("label360.imd"));
    std::size_t track = static_cast<std::size_t>(std::find(good.begin(), good.end(), 0x1A) - good.begin()) + 1;
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"no end of the comment", [](auto& b) { std::replace(b.begin(), b.end(), 0x1A, 0x20); }},
        {"mode 6", [&](auto& b) { b[track] = 6; }},
        {"sector size code 7", [&](auto& b) { b[track + 4] = 7; }},
        {"sizes per sector (FFh)", [&](auto& b) { b[track + 4] = 0xFF; }},
        {"a track of 256-byte sectors among 512-byte ones", [&](auto& b) { b[track + 4] = 1; }},
        {"record type 9", [&](auto& b) { b[track + 5 + 9] = 9; }},
        {"no track at all", [&](auto& b) { b.resize(track); }},
    };
    TempDir t;
    for (const auto& c : cases) {
        std::vector<unsigned char> b = good;
        c.damage(b);
        std::string img = t.File("damaged.imd");
        WriteHostFile(img, b);
        EXPECT_EQ(plat::MakeImageDrive(img)->Ready(), plat::dos::Result::UnknownMedia) << c.what;
    }
}

}  // namespace
