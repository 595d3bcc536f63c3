/*
 * Drives the erase command through the View screen with queued keys and looks at the prompt, the
 * marked line, the bar and the catalog. Typed and Check put keys and checks in one sequence, which
 * runs only when BrowseList or ViewCatalog is called at the end of a test. What the checks capture
 * by reference must therefore live until then. Marking happens in the list, while freeing the node
 * waits for the end of ViewCatalog.
 */
#include "browse/browse_fixture.h"
#include "browse/view_catalog.h"
#include "catalog/long_names.h"
#include "tests/support/session_test.h"

namespace {

using plat::ExtKey;
using plat::kEsc;
namespace scan = plat::scan;

// Entry 2's line at its full 20 characters: 7 for the number, 9 for the marker, 3 to fill the name
// field and the closing blank. The literals are split because D would be read as a further hex
// digit.
const std::string kMarkerLine =
    "    2. \xAF"
    "DELETED"
    "\xAE    ";

class EraseTest : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        dir_ = AddDir(AddVolume("V:"), "V:");
        // Size and date are not zero, so the test can see the erase clear them.
        AddFile(dir_, "A.TXT", 10, 1234);
        AddFile(dir_, "B.TXT", 20, 1234);
        AddFile(dir_, "C.TXT", 30, 1234);
        AddSubdir(dir_, "SUB");
        list_ = ChildList(dir_);  // A.TXT B.TXT C.TXT SUB
    }
    CatalogNode* dir_ = nullptr;
    EntryListPtr list_;
};

TEST_F(EraseTest, ConfirmationAndMarking) {
    CatalogNode* b = (*list_)[2];
    Typed(ExtKey(scan::Down) + "e");
    Check([&] {
        EXPECT_EQ(Text(1, 23, 32), " Delete B.TXT, confirm ? : (Y/N)");
        // The question before it takes 27 columns, so (Y/N) starts at column 28.
        EXPECT_EQ(AttrAt(28, 23), Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, WindowText)) | 0x80)
            << "(Y/N) blinks";
        EXPECT_EQ(Text(1, 24, 80), std::string(80, ' '));
    });
    Typed("xn");  // x is no answer; N keeps the entry
    Check([&] {
        EXPECT_EQ(b->Name.view(), "B.TXT");
        EXPECT_FALSE(Browse.DeletesPending);
        EXPECT_EQ(BarLine(1, 1), 1);
    });
    // The question takes this Esc as a no, so the list stays open for the next keys.
    Typed("e" + kEsc);
    Check([&] { EXPECT_EQ(b->Name.view(), "B.TXT") << "Esc keeps it too"; });
    Typed("ey");
    Check([&] {
        EXPECT_EQ(b->Name.view(),
                  "\xAF"
                  "DELETED"
                  "\xAE");
        EXPECT_EQ(b->Size, 0);
        EXPECT_EQ(b->Date, 0);
        EXPECT_TRUE(Browse.DeletesPending);
        EXPECT_TRUE(Catalog.Modified);
        EXPECT_EQ(LineAt(1, 1, 1), kMarkerLine);
        // Column 2, row 4 is the start of the second entry's line; it is back in the window colour
        // because the bar has left it.
        EXPECT_EQ(AttrAt(2, 4), WindowAttr(kBuiltInColors));
        EXPECT_EQ(BarLine(1, 1), 2) << "the bar moves to the next unmarked entry";
    });
    Typed(ExtKey(scan::Up));
    Check([&] { EXPECT_EQ(BarLine(1, 1), 0) << "Up passes over the marked entry"; });
    Typed(kEsc);
    // Runs all that was queued above. Called without ViewCatalog, it leaves the marked node in
    // place, so b may still be read.
    BrowseList(Browse, *list_, 1);
    EXPECT_EQ(b->Parent(), dir_) << "the entry stays in the tree until the View ends";
}

TEST_F(EraseTest, SubdirectoriesCannotBeErased) {
    Typed(ExtKey(scan::End) + "e");
    Check([&] { EXPECT_EQ(Text(1, 23, 8), "  Info  ") << "no question for a subdirectory"; });
    Typed(ExtKey(scan::Up) + "ey");
    Check([&] { EXPECT_EQ(BarLine(1, 1), 3) << "only SUB follows, and it is not marked"; });
    // Home goes to A.TXT; the first ey marks it and moves to B.TXT, the second marks that. C.TXT
    // was marked before, so the bar passes it too.
    Typed(ExtKey(scan::Home) + "ey" + "ey");
    Check([&] {
        EXPECT_EQ(BarLine(1, 1), 3) << "A and B marked: the bar is on SUB";
        EXPECT_EQ(LineAt(1, 1, 0),
                  "    1. \xAF"
                  "DELETED"
                  "\xAE    ");
    });
    Typed(kEsc);
    BrowseList(Browse, *list_, 1);
}

TEST_F(EraseTest, EveryEntryMarkedLeavesNoBar) {
    // The fixture's own list ends in SUB, which cannot be marked, so a directory holding only
    // files is needed to run out of entries.
    CatalogNode* dir = AddDir(AddVolume("W:"), "W:");
    AddFile(dir, "ONE");
    AddFile(dir, "THREE");
    AddFile(dir, "TWO");
    EntryListPtr list = ChildList(dir);
    Typed(ExtKey(scan::End) + "ey");
    Check([&] { EXPECT_EQ(BarLine(1, 1), 1) << "no unmarked entry follows: the bar moves back"; });
    Typed("ey");
    Typed("ey");
    Check([&] {
        EXPECT_EQ(BarLine(1, 1), -1);
        EXPECT_EQ(LineAt(1, 1, 1), kMarkerLine);
    });
    Typed("e");  // no entry selected: nothing is asked
    Check([&] { EXPECT_EQ(Text(1, 23, 8), "  Info  "); });
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
}

// An erased entry keeps no long name from the moment it is marked, and the node freed
// at the View's end leaves none to the node made next; the others keep theirs.
TEST_F(EraseTest, AnErasedEntryLeavesNoLongNameBehind) {
    CatalogNode* a = (*list_)[1];
    CatalogNode* b = (*list_)[2];
    long_names::Set(a, long_names::kName, "Ay file.txt");
    long_names::Set(b, long_names::kName, "Bee file.txt");
    // A field under a key other than kName: the erase has to drop all that is kept for the node,
    // not just its long name.
    long_names::Set(b, "later", "a field of a later version");
    Typed(ExtKey(scan::Down) + "ey");  // the View lists A.TXT B.TXT C.TXT SUB
    Check([&] {
        EXPECT_FALSE(long_names::Has(b));
        EXPECT_EQ(LongNameOf(*b), b->Name.view()) << "the marker, not the file's name";
        EXPECT_EQ(LongNameOf(*a), "Ay file.txt");
    });
    Typed(kEsc);
    ViewCatalog(Browse, Catalog, Defaults, PrintState);
    // b points to a freed node from here on and must not be used; its absence shows in the link
    // from A.TXT to C.TXT.
    EXPECT_EQ(a->Next()->Name.view(), "C.TXT") << "B.TXT was freed";
    // The new node may be given the address of the freed one, where a name left behind would show
    // up.
    CatalogNode* fresh = NewNode();
    EXPECT_FALSE(long_names::Has(fresh));
    DeleteSubtree(fresh);
    EXPECT_EQ(LongNameOf(*a), "Ay file.txt");
}

}  // namespace
