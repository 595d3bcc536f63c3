// A changer in the Update screen: each Enter on its drive reads the next image, the
// reading box names it, and after the last one the drive is not ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/catalog_node.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/drive.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"
#include "update/update_screen.h"

namespace {

class UpdateChangerTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog(Catalog, "CATALOG.CAT");
        std::string fixtures = std::string(DEXLO_SOURCE_DIR) + "/platform/media/fixtures/";
        std::filesystem::create_directories(stack);
        std::filesystem::copy_file(fixtures + "label360.img", stack + "/1-label.img");
        std::filesystem::copy_file(fixtures + "blank160.img", stack + "/2-blank.img");
        std::ofstream(stack + "/3-junk.img") << "not a diskette";
        plat::dos::MountChanger('A', stack);
    }
    void TearDown() override { plat::dos::ResetDrives(); }

    TempTree tmp;
    std::string stack = tmp / "stack";
};

TEST_F(UpdateChangerTest, EachReadTakesTheNextImage) {
    // 1-label.img is read; 2-blank.img gets DISK001 written; 3-junk.img is no
    // diskette; then the changer is empty.
    Typed("a\r\r");
    // The label prompt clears the reading box below the image's name, not the name.
    Check([&] {
        EXPECT_EQ(Text(13, 12, 24), "This volume has no label");
        EXPECT_EQ(Text(13, 11, 23), "Image    : 2-blank.img ");
    });
    Typed("\ry\r");
    Check([&] {
        EXPECT_NE(Row(23).find("UNKNOWN MEDIA TYPE"), std::string::npos) << Row(23);
        EXPECT_EQ(Text(13, 11, 23), "Image    : 3-junk.img  ");
    });
    Typed(" \r");
    Check([&] { EXPECT_NE(Row(23).find("DRIVE NOT READY"), std::string::npos) << Row(23); });
    Typed(" \x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_NE(FindChild("DEXLO TEST:", Catalog.Root), nullptr);
    EXPECT_NE(FindDirNode(Catalog.Root, "DISK001:\\MANY"), nullptr);
    Str11 label;
    bool found = false;
    ASSERT_EQ(plat::MakeImageDrive(stack + "/2-blank.img")->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_EQ(label.view(), "DISK001    ");
}

}  // namespace
