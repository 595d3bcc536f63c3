// An image mounted as a DOS drive: directory search, change of directory, file reads
// and the label through extended FCBs, as the program uses them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <set>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/fat_test_util.h"

namespace {

using namespace fat_test;
namespace dos = plat::dos;

// Runs the DOS layer's calls on mounted disk images, from path and search calls to file reads and
// FCB label calls. The mounted drives and current directories are state outside the fixture, so
// each test starts and ends with ResetDrives. The images are copies in t_, which lives until after
// TearDown, so the drives are let go before their files vanish. Steps within a test build on one
// another: a ChDir decides what later relative names and drive number 0 mean.
class FatDos : public ::testing::Test {
protected:
    void SetUp() override {
        dos::ResetDrives();
        ASSERT_TRUE(dos::MountDrive('A', t_.Copy("label360.img")));
        ASSERT_TRUE(dos::MountDrive('B', t_.Copy("blank160.img")));
    }
    void TearDown() override { dos::ResetDrives(); }

    // Collects names into a set, so the order of the search does not matter. The loop ends at the
    // first result other than Ok, whatever its reason.
    static std::set<std::string> Search(std::string_view pattern, std::uint8_t attr) {
        std::set<std::string> names;
        dos::SearchRec rec;
        for (plat::dos::Result r = dos::FindFirst(pattern, attr, rec); r == plat::dos::Result::Ok;
             r = dos::FindNext(rec)) {
            names.insert(rec.Name.str());
        }
        return names;
    }

    // An extended FCB for the label of a drive (1 = A:).
    static std::array<std::uint8_t, dos::kFcbSize> LabelFcb(int drive, const char* name11) {
        std::array<std::uint8_t, dos::kFcbSize> f{};
        f[0] = 0xFF;
        f[6] = dos::attr::VolumeId;
        f[7] = static_cast<std::uint8_t>(drive);
        std::memcpy(f.data() + 8, name11, 11);
        return f;
    }

    TempDir t_;
};

TEST_F(FatDos, SearchChangeDirectoryAndReadAFile) {
    ASSERT_EQ(plat::dos::Number(dos::ChDir("A:\\")), 0);
    // With attribute 0 a search still returns read-only files, but leaves out hidden and system
    // files and directories.
    EXPECT_EQ(Search("*.*", 0), (std::set<std::string>{"README.TXT", "OLD.TXT", "EMPTY.DAT", "READONLY.TXT",
                                                       "LONGFI~1.TXT", "FRAG.TXT", "KEEP.TXT"}));
    std::set<std::string> all = Search("*.*", dos::attr::Hidden | dos::attr::System | dos::attr::Directory);
    // The seven plain files and the three named below; the volume label is not asked for and does
    // not appear.
    EXPECT_EQ(all.size(), 10u);
    EXPECT_TRUE(all.count("HIDDEN.SYS") && all.count("SYSTEM.BIN") && all.count("SUB"));

    dos::SearchRec rec;
    ASSERT_EQ(plat::dos::Number(dos::FindFirst("SUB\\*.ZIP", 0, rec)), 0);
    EXPECT_EQ(rec.Name.view(), "ARCHIVE.ZIP");
    EXPECT_EQ(rec.Size, 214u);
    // A DOS date packs the year since 1980, the month and the day: 25 * 512 + 5 * 32 + 5 = 12965
    // for 5 May 2005.
    EXPECT_EQ(rec.Date, (2005 - 1980) << 9 | 5 << 5 | 5);

    ASSERT_EQ(plat::dos::Number(dos::ChDir("sub\\nested")), 0);
    Str80 dir;
    ASSERT_EQ(plat::dos::Number(dos::GetDir(0, dir)), 0);
    EXPECT_EQ(dir.view(), "A:\\SUB\\NESTED");
    ASSERT_EQ(plat::dos::Number(dos::ChDir("..")), 0);

    dos::DosFile f;
    // The name is relative: after the ".." above, the current directory is A:\SUB.
    ASSERT_EQ(plat::dos::Number(f.Open("LINES.TXT")), 0);
    std::uint64_t size = 0;
    ASSERT_EQ(plat::dos::Number(f.FileSize(size)), 0);
    EXPECT_EQ(size, 3300u);
    char buf[16] = {};
    std::uint32_t got = 0;
    // Lines are 11 bytes long, so offset 1023 = 93 * 11 is the start of the 94th line. The read
    // takes one byte from the first cluster and ten from the second.
    ASSERT_EQ(plat::dos::Number(f.Seek(1023)), 0);
    ASSERT_EQ(plat::dos::Number(f.BlockRead(buf, 11, got)), 0);
    EXPECT_EQ(std::string(buf, got), "LINE 0094\r\n");  // across the first cluster end
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);

    EXPECT_EQ(plat::dos::Number(dos::DosFile().Create("A:\\NEW.CAT")), 150);  // files are not written into images
}

TEST_F(FatDos, LabelSearchCreateAndRenameThroughFcbs) {
    std::array<std::uint8_t, dos::kFcbSize> dta{};
    auto any = LabelFcb(1, "???????????");
    ASSERT_EQ(plat::dos::Number(dos::FcbSearchFirst(any.data(), dta.data())), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dta.data()) + 8, 11), "DEXLO TEST ");

    // Rename: the search result with the new name at 24.
    std::memcpy(dta.data() + 24, "RENAMED    ", 11);
    ASSERT_EQ(plat::dos::Number(dos::FcbRename(dta.data())), 0);
    ASSERT_EQ(plat::dos::Number(dos::FcbSearchFirst(any.data(), dta.data())), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dta.data()) + 8, 11), "RENAMED    ");

    // B: has no label until one is created.
    auto b = LabelFcb(2, "???????????");
    EXPECT_TRUE(Failed(dos::FcbSearchFirst(b.data(), dta.data())));
    auto create = LabelFcb(2, "DISK001    ");
    ASSERT_EQ(plat::dos::Number(dos::FcbCreate(create.data())), 0);
    ASSERT_EQ(plat::dos::Number(dos::FcbSearchFirst(b.data(), dta.data())), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dta.data()) + 8, 11), "DISK001    ");

    std::uint32_t spc = 0, bps = 0;
    std::uint64_t free = 0;
    // Drive 0 in the two calls below means the current drive, so B: must be made current first.
    ASSERT_EQ(plat::dos::Number(dos::ChDir("B:\\")), 0);
    ASSERT_EQ(plat::dos::Number(dos::GetAllocInfo(0, spc, bps)), 0);
    ASSERT_EQ(plat::dos::Number(dos::GetFreeClusters(0, free)), 0);
    // 148480 bytes are 290 sectors of 512. The label is just an entry in the root directory, so
    // free space is unaffected.
    EXPECT_EQ(double(spc) * bps * double(free), 148480.0);  // the label takes no cluster
}

TEST_F(FatDos, WriteProtectedAndMissingImages) {
    std::string ro = t_.Copy("tiny.img", "ro.img");
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    ASSERT_TRUE(dos::MountDrive('C', ro));
    auto fcb = LabelFcb(3, "NEW        ");
    std::array<std::uint8_t, dos::kFcbSize> dta{};
    // This search must succeed first: it fills dta with the old label, which the rename request
    // needs.
    ASSERT_EQ(plat::dos::Number(dos::FcbSearchFirst(LabelFcb(3, "???????????").data(), dta.data())), 0);
    std::memcpy(dta.data() + 24, "NEW        ", 11);
    EXPECT_EQ(plat::dos::Number(dos::FcbRename(dta.data())), 150);
    EXPECT_EQ(plat::dos::Number(dos::FcbCreate(fcb.data())), 150);

    // Mounting a path with no file behind it succeeds; the missing image shows only when the drive
    // is used, as 152.
    ASSERT_TRUE(dos::MountDrive('D', t_.File("missing.img")));
    EXPECT_EQ(plat::dos::Number(dos::ChDir("D:\\")), 152);
    EXPECT_EQ(plat::dos::Number(dos::FcbSearchFirst(LabelFcb(4, "???????????").data(), dta.data())), 152);
}

}  // namespace
