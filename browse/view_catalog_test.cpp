/*
 * These tests run the whole View command against a small catalog and look at the screen, the tree
 * and the browse flags. Keys and checks are queued first, since ViewCatalog returns only once the
 * list is closed with Esc or could not be built. Checks made inside the queue see the open list,
 * while those after the call see the result of the purge.
 */
#include "browse/view_catalog.h"
#include "browse/browse_fixture.h"
#include "settings/defaults.h"
#include "tests/support/session_test.h"

namespace {

using plat::ExtKey;
using plat::kEsc;
namespace scan = plat::scan;

class ViewCatalogTest : public BrowseTest {
protected:
    // The whole list has four entries: ZED.TXT, SUB, IN.TXT and ALPHA.TXT. Volumes and directory
    // nodes are not counted. SUB appears twice in the tree, as an entry of ONE: and as the
    // directory node that holds IN.TXT.
    void SetUp() override {
        BrowseTest::SetUp();
        CatalogNode* one = AddVolume("ONE:");
        CatalogNode* root = AddDir(one, "ONE:");
        AddFile(root, "ZED.TXT");
        AddSubdir(root, "SUB");
        sub_ = AddDir(one, "ONE:\\SUB");
        inSub_ = AddFile(sub_, "IN.TXT");
        AddFile(AddDir(AddVolume("TWO:"), "TWO:"), "ALPHA.TXT");
    }
    CatalogNode* sub_ = nullptr;
    CatalogNode* inSub_ = nullptr;
};

// ALPHA.TXT comes last because the unsorted list goes volume by volume and it belongs to TWO:.
TEST_F(ViewCatalogTest, ShowsEveryEntryOfTheCatalog) {
    Typed("i");
    Check([&] {
        EXPECT_EQ(Text(1, 1, 23), "     Entries:     4    ");
        EXPECT_EQ(LineAt(1, 1, 0), "    1. IN.TXT       ");
        EXPECT_EQ(LineAt(1, 1, 1), "    2. SUB          ");
        EXPECT_EQ(LineAt(1, 1, 2), "    3. ZED.TXT      ");
        EXPECT_EQ(LineAt(1, 1, 3), "    4. ALPHA.TXT    ");
        EXPECT_TRUE(Browse.InfoBox);
    });
    Typed(kEsc);
    ViewCatalog(Browse, Catalog, Defaults, PrintState);
    // The message is written even when nothing is marked. Its 20 characters fill columns 30 to 49,
    // which leaves 29 blanks before it and one after.
    EXPECT_EQ(Text(1, 23, 50), std::string(29, ' ') + "...deleting files..." + " ");
    EXPECT_FALSE(Browse.InfoBox) << "the next View starts without the Info box";
    EXPECT_FALSE(Catalog.Modified);
}

TEST_F(ViewCatalogTest, AutoSortSortsByName) {
    Defaults.AutoSort = true;
    Check([&] {
        EXPECT_EQ(LineAt(1, 1, 0), "    1. ALPHA.TXT    ");
        EXPECT_EQ(LineAt(1, 1, 3), "    4. ZED.TXT      ");
    });
    Typed(kEsc);
    ViewCatalog(Browse, Catalog, Defaults, PrintState);
    // The path is volume, its first directory node, then that node's first entry. Sorting the list
    // must not move it.
    EXPECT_EQ(Catalog.Root->Child()->Child()->Child()->Name.view(), "IN.TXT") << "the tree keeps its order";
}

TEST_F(ViewCatalogTest, MarkedEntriesArePurgedWhenTheViewEnds) {
    // IN.TXT marked in the Display-dir window of SUB, ZED.TXT in the whole list.
    Typed(ExtKey(scan::Down) + "d" + "ey" + kEsc);
    // The first Down went from row 1 to SUB, and Esc came back to that row, so this Down reaches
    // ZED.TXT on row 3.
    Typed(ExtKey(scan::Down) + "ey");
    Check([&] { EXPECT_EQ(inSub_->Parent(), sub_) << "still in the tree while the View lasts"; });
    Typed(kEsc);
    ViewCatalog(Browse, Catalog, Defaults, PrintState);
    EXPECT_EQ(sub_->Child(), nullptr);
    EXPECT_EQ(FindChild("ZED.TXT", FindDirNode(Catalog.Root, "ONE:")), nullptr);
    EXPECT_NE(FindChild("SUB", FindDirNode(Catalog.Root, "ONE:")), nullptr);
    EXPECT_TRUE(Catalog.Modified);
    EXPECT_FALSE(Browse.DeletesPending);
    // Four entries less IN.TXT and ZED.TXT leave SUB and ALPHA.TXT.
    EXPECT_EQ(CountAllEntries(Defaults, Catalog.Root), 2);
}

TEST_F(ViewCatalogTest, MaskMessagesStandWhileTheListIsBuilt) {
    Defaults.IncludeSwitch = true;
    Defaults.AutoSort = true;
    plat::SetMemAvail(1);  // no list: the command ends with the messages still shown
    ViewCatalog(Browse, Catalog, Defaults, PrintState);
    EXPECT_EQ(Text(23, 23, 37), "THIS WILL TAKE A MOMENT DUE TO MASKS.");
    EXPECT_EQ(Text(23, 24, 22), "  BUILDING LIST ..and,");
}

TEST_F(ViewCatalogTest, TooLittleMemoryEndsSilently) {
    plat::SetMemAvail(4 * 4 + 3);
    ViewCatalog(Browse, Catalog, Defaults, PrintState);  // no key is read
    // The entry count would stand here if the list window had been drawn.
    EXPECT_EQ(Text(1, 1, 14), std::string(14, ' '));
}

// Files whose names begin with 0xAF (shown as the marker's first sign) are real files.
TEST_F(ViewCatalogTest, OnlyErasedEntriesArePurged) {
    CatalogNode* root = FindDirNode(Catalog.Root, "ONE:");
    AddFile(root,
            "\xAF"
            "OLD.TXT");
    AddFile(root, kDeletedName);
    // Two more files make six entries. Only the one erased here goes, which leaves the five
    // counted below.
    Typed(ExtKey(scan::End) + "ey" + kEsc);  // erases ALPHA.TXT, the last entry
    ViewCatalog(Browse, Catalog, Defaults, PrintState);
    EXPECT_NE(FindChild("\xAF"
                        "OLD.TXT",
                        root),
              nullptr);
    EXPECT_NE(FindChild(kDeletedName, root), nullptr);
    EXPECT_EQ(FindChild("ALPHA.TXT", FindDirNode(Catalog.Root, "TWO:")), nullptr);
    EXPECT_EQ(CountAllEntries(Defaults, Catalog.Root), 5);
}

}  // namespace
