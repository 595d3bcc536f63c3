// Each kind of image read into the catalog through the Update screen: the volume
// holds what the drive lists (the platform tests hold the drives to mdir and
// isoinfo), its label and free space; archives on a disc are listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "catalog/catalog_node.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/drive.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "update/update_screen.h"

namespace {

// Compares two views of the same image: the catalog filled through the Update screen, and a
// separate Drive opened directly on the file.
class UpdateImageKindsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog(Catalog, "CATALOG.CAT");
    }
    void TearDown() override { plat::dos::ResetDrives(); }

    // The catalogued directory at path (below the volume) against the drive's listing.
    void ExpectSameTree(plat::Drive& d, const std::string& volume, const plat::DirPath& dir, const std::string& path) {
        // The volume name ends in a colon and path is empty at the root, so the lookups run from
        // "DEXLO SHARE:" to "DEXLO SHARE:\SUB".
        CatalogNode* node = FindDirNode(Catalog.Root, volume + path);
        ASSERT_NE(node, nullptr) << volume << path;
        std::vector<plat::DirEntry> listed;
        ASSERT_EQ(d.List(dir, listed), plat::dos::Result::Ok) << path;
        std::vector<std::string> theirs, ours;
        for (const plat::DirEntry& e : listed) {
            // The dot test drops the "." and ".." entries; hidden files are still compared.
            if (e.name.view().front() == '.' || (e.attr & 0x04)) continue;  // system files are not asked for
            bool isDir = (e.attr & 0x10) != 0;
            // Name, attribute, size and date become one string, so a single comparison covers them
            // all. A directory is expected to have size -1 in the catalog.
            theirs.push_back(e.name.str() + " " + std::to_string(e.attr) + " " +
                             (isDir ? "-1" : std::to_string(e.size)) + " " + std::to_string(e.date));
            if (isDir) {
                // The path is copied so that the entries after this one still start from dir.
                plat::DirPath next = dir;
                next.push_back(e.name);
                ExpectSameTree(d, volume, next, path + "\\" + e.name.str());
            }
        }
        for (CatalogNode* e = node->Child(); e; e = e->Next()) {
            // The cast gives whole digits: to_string on a floating-point 100 would print
            // 100.000000 and never match.
            ours.push_back(e->Name.str() + " " + std::to_string(e->Attr) + " " +
                           std::to_string(static_cast<long long>(e->Size)) + " " + std::to_string(e->Date));
        }
        // Sorting both lists makes the comparison independent of the order in which either side
        // holds its entries.
        std::sort(theirs.begin(), theirs.end());
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(ours, theirs) << volume << path;
    }
};

TEST_F(UpdateImageKindsTest, VolumeHoldsWhatTheDriveLists) {
    const std::string fixtures = std::string(DEXLO_SOURCE_DIR) + "/platform/media/fixtures/";
    const struct {
        const char* image;
        const char* volume;
    } cases[] = {
        {"fat32.img", "DEXLO32:"}, {"disk.img", "PRIMARY:"},        {"disk.img:5", "LOGICAL:"},
        {"tiny.vhd", "TINY:"},     {"label360.imd", "DEXLO TEST:"}, {"cdrom.iso", "DEXLO SHARE:"},
    };
    // The catalog is not renewed between cases, so the volumes pile up and the disc is still there
    // for the archive check after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        plat::dos::MountDrive('A', fixtures + c.image);
        Typed("a\r\x1b");
        UpdateScreen(Reader, Catalog, Defaults);
        CatalogNode* vol = FindChild(c.volume, Catalog.Root);
        ASSERT_NE(vol, nullptr);
        auto d = plat::MakeDrive(fixtures + c.image);
        plat::dos::DiskFreeInfo info;
        ASSERT_EQ(d->DiskFree(info), plat::dos::Result::Ok);
        // A volume node's Size is its free space in bytes: 100 free clusters of 2 sectors of 512
        // bytes would be 102400.
        EXPECT_EQ(vol->Size, static_cast<double>(info.freeClusters * info.sectorsPerCluster * info.bytesPerSector));
        ExpectSameTree(*d, c.volume, {}, "");
    }
    // The drive lists the archive as a plain file, so ExpectSameTree compares its entry without
    // looking at the children the catalog gives it. They are checked here instead.
    CatalogNode* zip = FindDirNode(Catalog.Root, "DEXLO SHARE:\\SUB\\ARCHIVE.ZIP");
    ASSERT_NE(zip, nullptr);
    ASSERT_NE(zip->Child(), nullptr);
    EXPECT_EQ(zip->Child()->Name.view(), "A.TXT");
}

}  // namespace
