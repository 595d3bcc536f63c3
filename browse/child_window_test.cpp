// Display-dir and Volume-list: child lists in nested windows.
#include "browse/browse_fixture.h"
#include "catalog/long_names.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

using plat::ExtKey;
using plat::kEsc;
namespace scan = plat::scan;

// The keys and checks of a test are queued first, and BrowseList, called last at level 1, then
// works through them in that order. What a check captures by reference must therefore live until
// BrowseList returns.
class ChildWindowTest : public BrowseTest {
protected:
    // Volume V: with the root holding SUB (a subdirectory), ARCH.ZIP and NOTE.TXT,
    // SUB holding IN.TXT, and the archive's members under their own directory node.
    void SetUp() override {
        BrowseTest::SetUp();
        vol_ = AddVolume("V:", 5000);
        CatalogNode* root = AddDir(vol_, "V:");
        AddSubdir(root, "SUB");
        AddFile(root, "ARCH.ZIP");
        AddFile(root, "NOTE.TXT");
        // Directory nodes hang directly under the volume, whatever their depth. SUB is thus there
        // twice, as an entry of the root and as a node whose path leads to its own entries;
        // Display-dir needs both.
        AddFile(AddDir(vol_, "V:\\SUB"), "IN.TXT");
        AddFile(AddDir(vol_, "V:\\ARCH.ZIP"), "MEMBER.C");
    }
    // Selects the entry named name in a top-level list (entries in tree order).
    std::string Select(const EntryList& list, std::string_view name) {
        std::string keys;
        // One Down for each entry before the wanted one, as the bar starts on the first: SUB is
        // third, so two. An unknown name gives as many Downs as the list has entries.
        for (std::int64_t i = 1; i <= list.Count && list[i]->Name.view() != name; ++i) keys += ExtKey(scan::Down);
        return keys;
    }
    // The list window at column c, row r has its top corner on row r + 1 and its bottom corner on
    // row r + 14; at (2, 2) these are rows 3 and 16.
    bool FrameAt(int c, int r) const { return Text(c, r + 1, 1) == BoxText("┌") && Text(c, r + 14, 1) == BoxText("└"); }
    CatalogNode* vol_ = nullptr;
};

TEST_F(ChildWindowTest, DisplayDirOpensOneColumnRightAndOneRowDown) {
    EntryListPtr list = ChildList(FindDirNode(Catalog.Root, "V:"));  // ARCH.ZIP NOTE.TXT SUB
    Typed(Select(*list, "SUB") + "d");
    Check([&] {
        EXPECT_TRUE(FrameAt(2, 2));
        EXPECT_EQ(LineAt(2, 2, 0), "    1. IN.TXT       ");
        EXPECT_EQ(Text(1, 1, 23), "     Entries:     1    ");
        EXPECT_EQ(BarLine(2, 2), 0);
    });
    Typed(kEsc);
    Check([&] {
        // The parent's right edge is column 23, so drawing the parent again would not blank column
        // 24; the child's window has to be cleared first.
        EXPECT_EQ(Text(24, 3, 1), " ") << "the child's window is cleared";
        EXPECT_EQ(Text(2, 17, 23), std::string(23, ' '));
        EXPECT_TRUE(FrameAt(1, 1)) << "and the parent's page drawn again";
        EXPECT_EQ(LineAt(1, 1, 2), "    3. SUB          ");
        EXPECT_EQ(Text(1, 1, 23), "     Entries:     3    ");
        EXPECT_EQ(BarLine(1, 1), 2);
    });
    // Home puts the bar back on ARCH.ZIP, which is a file entry in the root but has a directory
    // node for its members.
    Typed(ExtKey(scan::Home) + "d");
    Check([&] { EXPECT_EQ(LineAt(2, 2, 0), "    1. MEMBER.C     ") << "an archive opens its members"; });
    Typed(kEsc + kEsc);
    BrowseList(Browse, *list, 1);
}

TEST_F(ChildWindowTest, DisplayDirEntersEveryArchiveKind) {
    CatalogNode* root = FindDirNode(Catalog.Root, "V:");
    AddFile(root, "PACK.TGZ");
    AddFile(AddDir(vol_, "V:\\PACK.TGZ"), "INSIDE.C");
    EntryListPtr list = ChildList(root);  // ARCH.ZIP NOTE.TXT PACK.TGZ SUB
    Typed(Select(*list, "PACK.TGZ") + "D");
    Check([&] { EXPECT_EQ(LineAt(2, 2, 0), "    1. INSIDE.C     "); });
    Typed(kEsc + kEsc);
    BrowseList(Browse, *list, 1);
}

TEST_F(ChildWindowTest, DisplayDirWithoutADirectoryNodeSaysSo) {
    CatalogNode* root = FindDirNode(Catalog.Root, "V:");
    AddFile(root, "LOST.ARC");
    EntryListPtr list = ChildList(root);  // ARCH.ZIP LOST.ARC NOTE.TXT SUB
    Typed(Select(*list, "LOST.ARC") + "D");
    Check([&] { EXPECT_NE(Row(23).find("NO FILES CATALOGED HERE"), std::string::npos); });
    Typed("x");  // dismisses the message, and is thrown away
    Typed(ExtKey(scan::Down) + "D");
    Check([&] {
        EXPECT_FALSE(FrameAt(2, 2)) << "a plain file opens nothing";
        EXPECT_EQ(Text(1, 23, 8), "  Info  ");
    });
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
}

TEST_F(ChildWindowTest, TooLittleMemoryForAChildList) {
    EntryListPtr list = ChildList(FindDirNode(Catalog.Root, "V:"));
    // Set after the parent's list was built, so only the volume list is short of memory. NewList
    // refuses a block as large as the free memory or larger, so the list of the one volume fails
    // here with 7 bytes free.
    plat::SetMemAvail(4 * 1 + 3);
    Typed("V");
    Check([&] {
        EXPECT_NE(Row(23).find("TOO LITTLE MEMORY FOR THIS OPERATION"), std::string::npos);
        EXPECT_FALSE(FrameAt(2, 2));
    });
    Typed("x");
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
}

TEST_F(ChildWindowTest, VolumeListsNestToLevelSeven) {
    AddVolume("W:", 0);
    EntryListPtr list = ChildList(FindDirNode(Catalog.Root, "V:"));
    for (int level = 2; level <= 7; ++level) {
        Typed("v");
        // Captures level by value: the loop is over when BrowseList runs the check.
        Check([this, level] {
            EXPECT_TRUE(FrameAt(level, level)) << level;
            EXPECT_EQ(LineAt(level, level, 1), "    2. W:           ") << level;
        });
    }
    Check([&] {
        EXPECT_EQ(Text(7, 8, 1), BoxText("┌")) << "level 7 at column 7, rows 8 to 21";
        EXPECT_EQ(Text(7, 21, 1), BoxText("└"));
    });
    Typed("v");
    Check([&] { EXPECT_FALSE(FrameAt(8, 8)) << "V does nothing at level 7"; });
    Typed("d");
    Check([&] {
        EXPECT_FALSE(FrameAt(8, 8)) << "nor does D";
        EXPECT_EQ(LineAt(7, 7, 0), "    1. V:           ");
    });
    Typed(kEsc);
    Check([&] {
        // Level 6 ends on row 20, so a blank row 21 can't come from drawing level 6 again.
        EXPECT_EQ(Text(7, 21, 17), std::string(17, ' ')) << "level 7's window is cleared";
        EXPECT_TRUE(FrameAt(6, 6));
    });
    Typed(ExtKey(scan::Home) + "D");
    Check([&] {
        EXPECT_TRUE(FrameAt(7, 7)) << "Display-dir on a volume opens its root directory";
        EXPECT_EQ(LineAt(7, 7, 0), "    1. ARCH.ZIP     ");
    });
    // One Esc for each of the levels 7 down to 1.
    Typed(std::string(7, '\x1b'));
    BrowseList(Browse, *list, 1);
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(ChildWindowTest, AnEmptyListOpensAndItsEntryCommandsDoNothing) {
    EntryList empty;
    Typed("c");
    Typed("e");
    Typed("d");
    Typed(",");
    Check([&] {
        EXPECT_EQ(Text(1, 1, 23), "     Entries:     0    ");
        EXPECT_EQ(LineAt(1, 1, 0), std::string(20, ' '));
        EXPECT_EQ(BarLine(1, 1), -1) << "no bar";
        EXPECT_FALSE(Browse.InfoBox) << "C opens no Info box";
        EXPECT_FALSE(FrameAt(2, 2));
        EXPECT_EQ(Text(1, 23, 8), "  Info  ") << "E asked nothing";
    });
    Typed("v");
    // Volume-list takes its entries from the catalog, not from the selected entry, so an empty
    // parent doesn't stop it.
    Check([&] { EXPECT_TRUE(FrameAt(2, 2)) << "Volume-list still works"; });
    Typed(kEsc);
    Check([&] { EXPECT_EQ(Text(23, 3, 1), BoxText("│")) << "the empty parent's frame comes back"; });
    Typed(kEsc);
    BrowseList(Browse, empty, 1);
}

}  // namespace

namespace {

// A directory deeper than a path text's 80 characters: its text is cut, and so is that
// of the directories below it, but each opens its own entries.
TEST_F(ChildWindowTest, DisplayDirOpensADirectoryBeyondEightyCharacters) {
    CatalogNode* vol = AddVolume("LONGLABEL11:");
    std::string path = "LONGLABEL11:";
    CatalogNode* dir = AddDir(vol, path);
    std::vector<CatalogNode*> dirs;
    // The path has 12 characters at first and grows by 9 a level: 75 at DIRNAME7, 84 at DIRNAME8
    // and 93 at DIRNAME9. The last two, cut to 80, both end in \DIRNAME7\DIRN, so the full path
    // stored as a long name is what tells them apart.
    for (int depth = 1; depth <= 9; ++depth) {
        const std::string name = "DIRNAME" + std::to_string(depth);
        AddSubdir(dir, name);
        path += "\\" + name;
        dir = AddDir(vol, path);
        if (path.size() > 80) long_names::Set(dir, long_names::kDos, path);
        AddFile(dir, "F" + std::to_string(depth) + ".TXT");
        dirs.push_back(dir);
    }
    ASSERT_EQ(dirs[7]->Comment(), dirs[8]->Comment()) << "DIRNAME8 and DIRNAME9 share the cut text";
    for (int depth : {8, 9}) {
        // dirs counts from 0, so the directory above DIRNAME8 is dirs[6], DIRNAME7.
        EntryListPtr above = ChildList(dirs[static_cast<std::size_t>(depth - 2)]);
        Typed(Select(*above, "DIRNAME" + std::to_string(depth)) + "d");
        Check([&] {
            const std::string file = "F" + std::to_string(depth) + ".TXT";
            // DIRNAME8 also holds the entry DIRNAME9, so its file may stand on either of the first
            // two lines.
            EXPECT_TRUE(LineAt(2, 2, 0).find(file) != std::string::npos ||
                        LineAt(2, 2, 1).find(file) != std::string::npos)
                << "DIRNAME" << depth << " opens " << LineAt(2, 2, 0);
        });
        Typed(kEsc + kEsc);
        BrowseList(Browse, *above, 1);
    }
}

}  // namespace
