/*
 * Runs the Delete-volumes command over a catalog of three volumes, each with one directory and one
 * file. Keys and screen checks are queued before DeleteVolumes is called, since the call works
 * through them and returns after Esc. What is left of the tree and of the long names is then
 * looked at, with the joined volume names showing both which volumes remain and in what order.
 */
#include "browse/delete_volumes.h"
#include "browse/browse_fixture.h"
#include "catalog/long_names.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

using plat::ExtKey;
using plat::kEsc;
namespace scan = plat::scan;

class DeleteVolumesTest : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        for (const char* name : {"A:", "B:", "C:"}) {
            CatalogNode* v = AddVolume(name, 1000);
            AddFile(AddDir(v, std::string(name)), "FILE.TXT");
        }
    }
    std::string Volumes() const {
        std::string s;
        for (CatalogNode* v = Catalog.Root->Child(); v != nullptr; v = v->Next()) s += v->Name.str();
        return s;
    }
};

TEST_F(DeleteVolumesTest, WindowAtColumn28AndYDeletes) {
    Typed(ExtKey(scan::Down));
    Check([&] {
        EXPECT_EQ(Text(28, 5, 1), BoxText("┌"));
        EXPECT_EQ(Text(28, 18, 1), BoxText("└"));
        EXPECT_EQ(LineAt(28, 4, 0), "    1. A:           ");
        EXPECT_EQ(BarLine(28, 4), 1);
        EXPECT_EQ(Text(1, 1, 23), "     Entries:     3    ");
        EXPECT_EQ(Text(1, 23, 16), "   Delete volume");
        EXPECT_EQ(Text(65, 24, 13), "<ESC> to exit");
    });
    Typed("d");
    Check([&] {
        EXPECT_EQ(Text(1, 23, 23), "delete B:Confirm? (Y/N)");
        // "delete B:" fills columns 1 to 9 and the question follows at the cursor, so column 10 is
        // its first; 0x80 sets the blink bit.
        EXPECT_EQ(AttrAt(10, 23), Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, MenuText)) | 0x80);
    });
    Typed("y");
    Check([&] {
        EXPECT_EQ(Volumes(), "A:C:");
        EXPECT_TRUE(Catalog.Modified);
        EXPECT_EQ(LineAt(28, 4, 1), "    2. C:           ") << "the bar stays at position 2, now C:";
        EXPECT_EQ(LineAt(28, 4, 2), std::string(20, ' '));
        EXPECT_EQ(BarLine(28, 4), 1);
        EXPECT_EQ(Text(1, 1, 23), "     Entries:     2    ");
    });
    Typed("dy");
    Check([&] { EXPECT_EQ(BarLine(28, 4), 0) << "the last deleted: the bar on the new last"; });
    Typed(kEsc);
    DeleteVolumes(Browse, Catalog, Defaults, PrintState);
    EXPECT_EQ(Volumes(), "A:");
    EXPECT_EQ(FindDirNode(Catalog.Root, "B:"), nullptr);
}

TEST_F(DeleteVolumesTest, NReturnsToTheListAndEscAtTheQuestionLeaves) {
    Typed("dn");
    Check([&] { EXPECT_EQ(Text(1, 23, 16), "   Delete volume"); });
    // Esc is returned as the answer and also ends the command's loop, so one Esc is enough; N only
    // goes round again.
    Typed("d" + kEsc);
    DeleteVolumes(Browse, Catalog, Defaults, PrintState);
    EXPECT_EQ(Volumes(), "A:B:C:");
    EXPECT_FALSE(Catalog.Modified);
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(DeleteVolumesTest, DeletingEveryVolumeLeavesAnEmptyList) {
    // Each rebuilt list keeps the bar at position 1, so the same two keys delete A:, B: and C: in
    // turn.
    Typed("dydydy");
    Check([&] {
        EXPECT_EQ(Text(1, 1, 23), "     Entries:     0    ");
        EXPECT_EQ(BarLine(28, 4), -1);
    });
    Typed("d");  // nothing selected: no question
    Check([&] { EXPECT_EQ(Text(1, 23, 16), "   Delete volume"); });
    Typed(kEsc);
    DeleteVolumes(Browse, Catalog, Defaults, PrintState);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
}

// A deleted volume takes the long names of its directories and entries, and its own,
// with it: none is left to be saved or to pass to a node made later.
TEST_F(DeleteVolumesTest, ADeletedVolumeLeavesNoLongNameBehind) {
    CatalogNode* b = Catalog.Root->Child()->Next();
    CatalogNode* dir = b->Child();
    long_names::Set(b, long_names::kName, "Bee volume");
    long_names::Set(dir, long_names::kPath, "B:\\");
    long_names::Set(dir->Child(), long_names::kName, "File of B.txt");
    // C:'s name has to survive: it shows that only the deleted volume's names go.
    long_names::Set(FindDirNode(Catalog.Root, "C:")->Child(), long_names::kName, "File of C.txt");
    Typed(ExtKey(scan::Down) + "dy" + kEsc);
    DeleteVolumes(Browse, Catalog, Defaults, PrintState);
    ASSERT_EQ(Volumes(), "A:C:");
    EXPECT_TRUE(long_names::Any()) << "C:'s";
    for (int i = 0; i < 3; ++i) {
        CatalogNode* fresh = NewNode();
        EXPECT_FALSE(long_names::Has(fresh));
        DeleteSubtree(fresh);
    }
    // With B: gone, the second volume is C:; its file had the last long name.
    DeleteSubtree(Catalog.Root->Child()->Next());
    EXPECT_FALSE(long_names::Any());
}

}  // namespace
