// Images inside archives read through the Update screen: the image's directories go
// under the volume with the member's path, and the notices of the members left out
// come once the volume is read, before its label is asked for.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/base/nest_limits.h"
#include "platform/dos_api/dos.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "update/update_screen.h"

namespace {

class UpdateNestTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog(Catalog, Defaults.CatFilename);
        plat::dos::MountDrive('D', DEXLO_SOURCE_DIR "/archive/fixtures/nest/disks");
    }
    void TearDown() override {
        plat::SetNestLimits(saved_);
        plat::dos::ResetDrives();
    }
    std::string Entries(const char* path) {
        std::string names;
        if (CatalogNode* dir = FindDirNode(Catalog.Root, path))
            for (CatalogNode* e = dir->Child(); e; e = e->Next()) names += e->Name.str() + " ";
        return names;
    }
    static std::string Trimmed(const std::string& row) {
        std::size_t from = row.find_first_not_of(' ');
        return from == std::string::npos ? "" : row.substr(from, row.find_last_not_of(' ') + 1 - from);
    }

private:
    plat::NestLimits saved_ = plat::CurrentNestLimits();
};

TEST_F(UpdateNestTest, AnImageInAZipIsReadUnderTheMembersPath) {
    plat::SetNestLimits({});
    Typed("d\rwork1\rn\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Entries("WORK1:\\DISK1.ZIP\\KEEN1.IMG"), "GAME.EXE HIDDEN.TXT README.TXT SUB ");
    EXPECT_EQ(Entries("WORK1:\\DISK1.ZIP\\KEEN1.IMG\\SUB"), "DEEP LEVEL1.DAT PACK.ZIP ");
    EXPECT_EQ(Entries("WORK1:\\DISK1.ZIP\\KEEN1.IMG\\SUB\\PACK.ZIP"), "A.TXT ");
    EXPECT_EQ(Entries("WORK1:\\OUTER.ZIP\\INNER.ZIP\\KEEN1.IMG\\SUB"), "DEEP LEVEL1.DAT PACK.ZIP ");
    // Three levels: the ZIP in the image in the ZIP in the ZIP is not listed.
    EXPECT_EQ(FindDirNode(Catalog.Root, "WORK1:\\OUTER.ZIP\\INNER.ZIP\\KEEN1.IMG\\SUB\\PACK.ZIP"), nullptr);
}

TEST_F(UpdateNestTest, MembersTooLargeAreSaidOnceAndListed) {
    plat::SetNestLimits({.depth = 3, .bytes = 1000});
    Typed("d\r");
    Check([&] { EXPECT_EQ(Trimmed(Row(23)), "5 members too large to enter, first: \\DISK1.7Z\\KEEN1.IMG"); });
    Typed(" work1\rn\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Entries("WORK1:\\DISK1.ZIP"), "KEEN1.IMG README.TXT ");
    EXPECT_EQ(FindDirNode(Catalog.Root, "WORK1:\\DISK1.ZIP\\KEEN1.IMG"), nullptr);
}

}  // namespace
