// The Update screen driven with typed keys over a host directory mounted as a drive.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos_api/dos.h"
#include "reader/reader.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"
#include "ui/box_text.h"
#include "update/update_screen.h"
#include "update/volume_dialogs.h"

namespace {

// Mounts a small host tree as D. The drive has no label, so reading it by letter leads to the
// label prompt, and typed keys must answer both that and the question about writing the label.
class UpdateScreenTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog(Catalog, Defaults.CatFilename);
        tree.File("README.TXT", "hello");
        tree.File("A.BAK", "old");
        // 70000 bytes is more than 16 bits can hold, so the size check would catch a cut-off
        // value.
        tree.File("SUB/TOOL.COM", std::string(70000, 'x'));
        // A directory whose name matches the *.BAK mask, there to show that the mask is applied to
        // files.
        tree.Dir("OLD.BAK");
        plat::dos::MountDrive('D', tree.path());
    }
    void TearDown() override { plat::dos::ResetDrives(); }
    // Volumes are direct children of the catalog root, and their names end in a colon, which the
    // caller must include.
    CatalogNode* Volume(const char* name) { return FindChild(name, Catalog.Root); }

    TempTree tree;
};

TEST_F(UpdateScreenTest, ReadsAnUnlabelledDriveUnderAGeneratedLabel) {
    Str80 before;
    (void)plat::dos::GetDir(0, before);
    // Keys and checks are queued here and play in order once UpdateScreen asks for keys, so a
    // check sees the screen as the keys before it left it.
    Typed("d");
    Check([&] {
        EXPECT_EQ(Text(10, 5, 59), BoxText("│                 Read disks into catalog                 │"));
        EXPECT_EQ(Text(29, 9, 1), "D");
        EXPECT_EQ(Text(39, 17, 9), " Inactive");
        EXPECT_EQ(Text(39, 19, 9), " Active  ");
    });
    Typed("\r");
    Check([&] { EXPECT_EQ(Text(13, 12, 24), "This volume has no label"); });
    Typed("\r");  // generate a label
    Check([&] {
        EXPECT_EQ(Text(41, 14, 8), "DISK001:");
        EXPECT_EQ(Text(19, 16, 26), "Write label to disk? (Y/N)");
    });
    // Refuses the write to disk; the volume still enters the catalog under the generated label.
    Typed("n");
    Check([&] { EXPECT_EQ(Text(29, 8, 12), "DISK001     "); });
    Typed("\x1b");
    UpdateScreen(Reader, Catalog, Defaults);

    CatalogNode* vol = Volume("DISK001:");
    ASSERT_NE(vol, nullptr);
    EXPECT_TRUE(Catalog.Modified);
    EXPECT_EQ(vol->Attr, 0x18);
    EXPECT_GT(vol->Size, 0.0);
    CatalogNode* root = FindDirNode(Catalog.Root, "DISK001:");
    CatalogNode* sub = FindDirNode(Catalog.Root, "DISK001:\\SUB");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(FindDirNode(Catalog.Root, "DISK001:\\OLD.BAK"), nullptr);
    // Entries in name order; subdirectories with size -1.
    std::string names;
    for (CatalogNode* e = root->Child(); e; e = e->Next()) names += e->Name.str() + " ";
    EXPECT_EQ(names, "A.BAK OLD.BAK README.TXT SUB ");
    EXPECT_EQ(FindChild("SUB", root)->Size, -1.0);
    EXPECT_EQ(FindChild("TOOL.COM", sub)->Size, 70000.0);
    // The node is named "DISK001:", but the name kept for the screen has lost its colon.
    EXPECT_EQ(Reader.LastVolumeRead, std::string_view("DISK001"));
    Str80 after;
    (void)plat::dos::GetDir(0, after);
    EXPECT_EQ(after, before) << "the directory current before the screen is current again";
}

TEST_F(UpdateScreenTest, ExcludeMaskSkipsFilesButNotDirectories) {
    // The settings are passed to UpdateScreen below, so the mask must be in place before that
    // call.
    Defaults.ExcludeSwitch = true;
    Defaults.MaskSet.Exclude[0] = "*.BAK";
    Typed("d\rwork1\rn\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    CatalogNode* root = FindDirNode(Catalog.Root, "WORK1:");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FindChild("A.BAK", root), nullptr);
    EXPECT_NE(FindChild("OLD.BAK", root), nullptr);
    EXPECT_NE(FindChild("README.TXT", root), nullptr);
}

TEST_F(UpdateScreenTest, SecondReadOffersUpdateThatKeepsComments) {
    Typed("d\rwork1\rn");
    // Runs between the two reads, while the screen is still open, so the comment is on the node
    // before the second read meets the same label.
    Check([&] {
        CatalogNode* readme = FindChild("README.TXT", FindDirNode(Catalog.Root, "WORK1:"));
        ASSERT_NE(readme, nullptr);
        SetComment(readme, "greeting");
    });
    tree.File("NEW.TXT", "new");
    // D is still the source, so Enter alone starts the second read.
    Typed("\rwork1\rn");  // same label again: the clash question
    Check([&] {
        EXPECT_EQ(Text(13, 12, 29), "Volume WORK1: already exists.");
        EXPECT_EQ(Text(13, 15, 28), "L: Label diskette in drive D");
    });
    Typed("x");  // not an answer: asked again
    Check([&] { EXPECT_EQ(Text(13, 12, 29), "Volume WORK1: already exists."); });
    Typed("u\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    // One volume means the update merged into or replaced WORK1 instead of adding a second one
    // beside it.
    int volumes = 0;
    for (CatalogNode* v = Catalog.Root->Child(); v; v = v->Next()) ++volumes;
    EXPECT_EQ(volumes, 1);
    CatalogNode* root = FindDirNode(Catalog.Root, "WORK1:");
    EXPECT_EQ(CommentOf(FindChild("README.TXT", root)), "greeting");
    EXPECT_NE(FindChild("NEW.TXT", root), nullptr);
}

TEST_F(UpdateScreenTest, EscAtTheClashKeepsTheCatalog) {
    // The first Esc answers the clash question and the second closes the screen.
    Typed("d\rwork1\rn\rwork1\rn\x1b\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    int volumes = 0;
    for (CatalogNode* v = Catalog.Root->Child(); v; v = v->Next()) ++volumes;
    EXPECT_EQ(volumes, 1);
}

TEST_F(UpdateScreenTest, PathModeNamesTheVolumeAfterThePath) {
    // The path stands in for the label, so no label keys follow it. Typed in lower case, it
    // becomes the volume name in upper case with a colon added.
    Typed("*\rd:\\sub\r\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    CatalogNode* vol = Volume("D:\\SUB:");
    ASSERT_NE(vol, nullptr);
    // A volume read from a path has size 0, unlike the drive read above, whose size is positive.
    EXPECT_EQ(vol->Size, 0.0);
    // The volume's own name contains a backslash, and the path lookup must still take it as one
    // name.
    CatalogNode* root = FindDirNode(Catalog.Root, "D:\\SUB:");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(FindChild("TOOL.COM", root), nullptr);
}

// Reading a drive leaves it current: "*" with an empty path then reads its root.
TEST_F(UpdateScreenTest, EmptyPathAfterAReadReadsTheDriveJustRead) {
    // The second Enter after "*" is the empty path. The root of D has no label, so this read asks
    // for one too, answered with "second" and n.
    Typed("d\rwork1\rn*\r\rsecond\rn\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    CatalogNode* root = FindDirNode(Catalog.Root, "SECOND:");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(FindChild("README.TXT", root), nullptr);
    EXPECT_NE(FindDirNode(Catalog.Root, "SECOND:\\SUB"), nullptr);
}

// With --descriptions, a DESCRIPT.ION and the FILE_ID.DIZ inside a ZIP give the
// comments, for a drive and for a path read as a volume, and typed comments win.
TEST_F(UpdateScreenTest, DescriptionsGiveCommentsWhenAsked) {
    // Opened as binary and copied byte by byte, so the archive reaches the tree unchanged.
    std::ifstream zip(DEXLO_SOURCE_DIR "/archive/fixtures/descriptions/SDI.ZIP", std::ios::binary);
    tree.File("SUB/GAME.ZIP", std::string(std::istreambuf_iterator<char>(zip), {}));
    // The names in the description files are in lower case and must still match the upper-case
    // entries.
    tree.File("SUB/DESCRIPT.ION", "tool.com The tool\r\n");
    tree.File("DESCRIPT.ION", "readme.txt Read this\r\n");
    Reader.Descriptions = true;
    Typed("d\rwork1\rn");
    Check([&] {
        CatalogNode* readme = FindChild("README.TXT", FindDirNode(Catalog.Root, "WORK1:"));
        ASSERT_NE(readme, nullptr);
        EXPECT_EQ(CommentOf(readme), "Read this");
        SetComment(readme, "typed");
    });
    // Reads D again under the same label, answers the clash with u, then reads D:\SUB as a volume
    // of its own, all in one session.
    Typed("\rwork1\rnu*\rd:\\sub\r\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    // Cleared ahead of the ASSERT below, which can leave the test early.
    Reader.Descriptions = false;
    EXPECT_EQ(CommentOf(FindChild("README.TXT", FindDirNode(Catalog.Root, "WORK1:"))), "typed");
    // The same directory reached in two ways: inside the drive's volume and as the root of the
    // path's volume.
    for (const char* volume : {"WORK1:\\SUB", "D:\\SUB:"}) {
        CatalogNode* sub = FindDirNode(Catalog.Root, volume);
        ASSERT_NE(sub, nullptr) << volume;
        EXPECT_EQ(CommentOf(FindChild("TOOL.COM", sub)), "The tool") << volume;
        EXPECT_EQ(CommentOf(FindChild("GAME.ZIP", sub)), "A second-choice description") << volume;
    }
}

TEST_F(UpdateScreenTest, EscInThePathPromptShowsTheDosError) {
    // Esc leaves the path prompt, not the screen, and the error it brings up waits for a key. That
    // is why a space and another Esc follow.
    Typed("*\r\x1b");
    Check([&] { EXPECT_NE(Row(23).find("PATH NOT FOUND"), std::string::npos) << Row(23); });
    Typed(" \x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
}

TEST_F(UpdateScreenTest, EnterAndHashBeforeASourceDoNothing) {
    // Enter and the first "#" meet an empty source; the second "#" meets "*", which is not a drive
    // letter.
    Typed("\r#*#\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
}

TEST_F(UpdateScreenTest, LowMemoryDropsTheVolume) {
    for (int i = 0; i < 40; ++i) tree.File("F" + std::to_string(i) + ".TXT");
    // Sets the free memory to 5380, too little for the 40 files added here on top of the fixture's
    // tree. The volume must then be missing as a whole, not left half read.
    plat::SetMemAvail(5000 + 38 * 10);
    Typed("d\r");
    Check([&] { EXPECT_NE(Row(23).find("TOO LITTLE MEMORY FOR THIS OPERATION"), std::string::npos); });
    Typed(" \x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_TRUE(Catalog.LowMem);
}

TEST_F(UpdateScreenTest, UnreadableDriveShowsNotReady) {
    // Nothing was created at this path. Mounting it raises no error here; the failure appears when
    // Enter starts the read.
    plat::dos::MountDrive('E', tree / "missing");
    Typed("e\r");
    Check([&] { EXPECT_NE(Row(23).find("DRIVE NOT READY"), std::string::npos) << Row(23); });
    Typed(" \x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
}

// Calls LabelPrompt directly on a loose node, without the Update screen around it. The node is
// never put into the catalog, so TearDown has to delete it.
class LabelPromptTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        NewCatalog(Catalog, Defaults.CatFilename);
        volume = NewNode();
        // An empty label with its closing colon, the name a refused label must leave untouched.
        volume->Name = ":";
    }
    void TearDown() override { DeleteSubtree(volume); }
    CatalogNode* volume = nullptr;
};

TEST_F(LabelPromptTest, GeneratedLabelCountsPastTheCatalogsVolumes) {
    for (int n = 1; n <= 99; ++n) {
        CatalogNode* v = NewNode();
        char name[16];
        // Three digits with leading zeros: 1 gives "DISK001:" and 99 gives "DISK099:", so the next
        // free number is 100.
        std::snprintf(name, sizeof name, "DISK%03d:", n);
        v->Name = name;
        InsertChild(v, Catalog.Root);
    }
    Typed("\rn");
    // The returned label has no colon, while the node's name gets one.
    EXPECT_EQ(LabelPrompt(Reader, volume, std::nullopt), Str80("DISK100"));
    EXPECT_EQ(volume->Name, std::string_view("DISK100:"));
}

TEST_F(LabelPromptTest, TypedLabels) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* name;
    };
    // Letters are raised to upper case; an apostrophe and a comma are accepted, while a space, a
    // dot and an equals sign are refused.
    const Case cases[] = {
        {"work1", true, "WORK1:"}, {"joe's", true, "JOE'S:"}, {"a,1", true, "A,1:"},
        {"my disk", false, ":"},   {"a.b", false, ":"},       {"x=y", false, ":"},
    };
    for (const Case& c : cases) {
        // The cases share one node, so an earlier accepted name must not carry over into a refused
        // case.
        volume->Name = ":";
        // An accepted label is followed by the question about writing it, answered n; a refused
        // one by a message that takes any key.
        Typed(std::string(c.typed) + "\r" + (c.accepted ? "n" : " "));
        EXPECT_EQ(LabelPrompt(Reader, volume, std::nullopt).has_value(), c.accepted) << c.typed;
        EXPECT_EQ(volume->Name, std::string_view(c.name)) << c.typed;
        if (!c.accepted) {
            // Read after the prompt has returned, so the message must still be on row 23 once its
            // key was taken.
            EXPECT_NE(Row(23).find("Label not valid"), std::string::npos);
        }
    }
}

}  // namespace
