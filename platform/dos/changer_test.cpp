// A changer: the images of a folder or a list, one after the other, each the medium
// of the drive until the next is put in; none before the first or after the last.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dos_api/dos.h"
#include "platform/media/fat_test_util.h"

namespace {

using namespace fat_test;
namespace dos = plat::dos;

class Changer : public ::testing::Test {
protected:
    void SetUp() override {
        dos::ResetDrives();
        fs::create_directories(folder);
        t_.Copy("tiny.img", "stack/a.img");
        t_.Copy("blank160.img", "stack/b.img");
        t_.Copy("cdrom.iso", "stack/c.iso");
        t_.Copy("tiny.img", "stack/.hidden.img");
        fs::create_directories(folder + "/sub");
    }
    void TearDown() override { dos::ResetDrives(); }

    // The label of A:, "-" for none, or the code that failed the read.
    static std::string LabelOfA() {
        if (dos::Result r = dos::ChDir("A:\\"); Failed(r)) {
            return "error " + std::to_string(dos::Number(r));
        }
        Str11 label;
        bool found = false;
        if (dos::Result r = dos::DriveFor('A')->GetLabel(label, found); Failed(r))
            return "error " + std::to_string(dos::Number(r));
        return found ? label.str() : "-";
    }

    // Each read: the image name NextMedium gives and the label then in the drive.
    static std::vector<std::string> ReadAll(int reads) {
        std::vector<std::string> got;
        for (int i = 0; i < reads; ++i) {
            Str80 name = "?";
            bool inserted = dos::NextMedium('A', name);
            EXPECT_EQ(inserted, !name.empty());
            got.push_back(name.str() + " " + LabelOfA());
        }
        return got;
    }

    TempDir t_;
    std::string folder = t_.File("stack");
};

TEST_F(Changer, FolderGivesItsImagesInNameOrderThenNone) {
    ASSERT_TRUE(dos::MountChanger('A', folder));
    EXPECT_EQ(LabelOfA(), "error 152");  // nothing in the drive yet
    EXPECT_EQ(ReadAll(5), (std::vector<std::string>{"a.img TINY       ", "b.img -", "c.iso DEXLO SHARE", " error 152",
                                                    " error 152"}));
}

TEST_F(Changer, ListFileGivesItsImagesInItsOrder) {
    std::ofstream(t_.File("list.txt")) << "stack/c.iso\r\n\n" << folder << "/a.img\n";
    ASSERT_TRUE(dos::MountChanger('A', t_.File("list.txt")));
    EXPECT_EQ(ReadAll(3), (std::vector<std::string>{"c.iso DEXLO SHARE", "a.img TINY       ", " error 152"}));
}

// A CD kept as BIN/CUE is one disc, the sheet's: the BIN it names (in any case) is
// not put in as another, a BIN no sheet names still is.
TEST_F(Changer, ASheetAndItsBinAreOneDisc) {
    fs::create_directories(t_.File("cd"));
    std::ofstream(t_.File("cd/game.cue"), std::ios::binary) << "FILE \"CDROM1.BIN\" BINARY\r\n"
                                                            << "  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
    t_.Copy("cdrom1.bin", "cd/cdrom1.bin");
    t_.Copy("cdrom1.bin", "cd/other.bin");
    ASSERT_TRUE(dos::MountChanger('A', t_.File("cd")));
    EXPECT_EQ(ReadAll(3), (std::vector<std::string>{"game.cue DEXLO SHARE", "other.bin DEXLO SHARE", " error 152"}));
}

TEST_F(Changer, LabelGoesToTheImageJustRead) {
    ASSERT_TRUE(dos::MountChanger('A', folder));
    ReadAll(2);  // b.img is in the drive
    std::array<std::uint8_t, dos::kFcbSize> fcb{};
    fcb[0] = 0xFF;
    fcb[6] = dos::attr::VolumeId;
    fcb[7] = 1;
    std::memcpy(fcb.data() + 8, "SECOND     ", 11);
    ASSERT_EQ(plat::dos::Number(dos::FcbCreate(fcb.data())), 0);
    Str11 label;
    bool found = false;
    ASSERT_EQ(plat::MakeImageDrive(folder + "/b.img")->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_EQ(label.view(), "SECOND     ");
    ASSERT_EQ(plat::MakeImageDrive(folder + "/a.img")->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_EQ(label.view(), "TINY       ");
}

TEST_F(Changer, NextImageStartsAtItsRoot) {
    ASSERT_TRUE(dos::MountChanger('A', folder));
    Str80 name;
    ASSERT_TRUE(dos::NextMedium('A', name));
    ASSERT_EQ(plat::dos::Number(dos::ChDir("A:\\D")), 0);
    ASSERT_TRUE(dos::NextMedium('A', name));
    Str80 dir;
    ASSERT_EQ(plat::dos::Number(dos::GetDir(1, dir)), 0);
    EXPECT_EQ(dir.view(), "A:\\");
}

TEST_F(Changer, OtherDrivesAreNoChangers) {
    ASSERT_TRUE(dos::MountDrive('A', folder));  // --drive A=FOLDER: the folder itself
    Str80 name = "unchanged";
    EXPECT_FALSE(dos::NextMedium('A', name));
    EXPECT_FALSE(dos::NextMedium('Q', name));
    EXPECT_EQ(name.view(), "unchanged");
    EXPECT_EQ(plat::dos::Number(dos::ChDir("A:\\SUB")), 0);
    std::string error;
    EXPECT_TRUE(dos::MountChangerSpec("b=" + folder, error));
    EXPECT_FALSE(dos::MountChangerSpec("BB=" + folder, error));
    EXPECT_NE(error.find("L=FOLDER"), std::string::npos);
}

}  // namespace
