/*
 * Checks sorting at three levels: the comparison of two entries, the Shell sort on hand-made
 * lists, and the Sort box driven by queued keys, alone and from the View screen. Most lists hold
 * nodes made outside the catalog, so a test fixes their starting order itself. Keys and screen
 * checks are queued first and take effect during the SortCommand or BrowseList call that follows.
 */
#include "browse/sort.h"

#include <vector>

#include "browse/browse_fixture.h"
#include "tests/support/test_session.h"
#include "ui/box_text.h"

namespace {

using plat::kEsc;
using F = SortField;
using O = SortOrder;

// made_ records the nodes that Entry and DirNode create and is what TearDown deletes from; the
// lists built by ListOf merely point at them. A node made some other way would not be cleaned up
// here.
class SortTest : public BrowseTest {
protected:
    // Entries made by hand so that their parents and order are exactly as given.
    CatalogNode* Entry(std::string_view name, CatalogNode* parent = nullptr, std::uint16_t date = 0, double size = 0) {
        CatalogNode* e = MakeNode(name, 0, size, date);
        // This sets the link to the parent without entering the node among the parent's children,
        // so deleting the parent does not delete the node a second time.
        e->SetParent(parent);
        made_.push_back(e);
        return e;
    }
    // The path goes into the comment and the name stays empty, since a directory's path is read
    // from its comment when its files are compared by path.
    CatalogNode* DirNode(std::string_view path) {
        CatalogNode* d = Entry("");
        SetComment(d, path);
        return d;
    }
    // The entries are in no child list: each goes by itself, before the catalog.
    void TearDown() override {
        // Going backwards deletes files before the directories made ahead of them. The catalog
        // goes last because its root is the parent of some entries.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) DeleteSubtree(*it);
        BrowseTest::TearDown();
    }
    EntryList ListOf(std::vector<CatalogNode*> entries) {
        EntryList list;
        list.Count = static_cast<std::int64_t>(entries.size());
        // The array owns its pointers, not the nodes. The extra slot keeps the allocation above
        // zero for an empty list.
        list.Entries = std::make_unique<CatalogNode*[]>(entries.size() + 1);
        // Storage counts from 0 while list[i] counts from 1, so entries[0] becomes list[1].
        for (std::size_t i = 0; i < entries.size(); ++i) list.Entries[i] = entries[i];
        return list;
    }
    static std::string Order(const EntryList& list) {
        std::string s;
        for (std::int64_t i = 1; i <= list.Count; ++i) s += (i > 1 ? " " : "") + list[i]->Name.str();
        return s;
    }
    std::vector<CatalogNode*> made_;
};

TEST_F(SortTest, EntryGreaterOnEveryField) {
    CatalogNode* label = DirNode("LABEL:");
    CatalogNode* dir = DirNode("LABEL:\\DIR");
    CatalogNode* dirx = DirNode("LABEL:\\DIRX");
    // greater tells whether x must come after y, and what is printed when a case fails. Bytes
    // compare unsigned, which puts \xAF after Z. An extension counts its dot among the four
    // characters, so .TXTX is cut to .TXT and ties with .TXT, leaving the names to decide.
    struct Case {
        const char* what;
        CatalogNode* x;
        CatalogNode* y;
        SortField field;
        SortOrder order;
        bool greater;
    } cases[] = {
        {"names by code", Entry("B"), Entry("A"), F::Filename, O::Ascending, true},
        {"a prefix comes first", Entry("ABC"), Entry("ABCD"), F::Filename, O::Ascending, false},
        {"the marker after letters",
         Entry("\xAF"
               "DELETED"
               "\xAE"),
         Entry("ZZZ"), F::Filename, O::Ascending, true},
        {"descending", Entry("B"), Entry("A"), F::Filename, O::Descending, false},
        {"no extension first", Entry("README"), Entry("A.TXT"), F::Extension, O::Ascending, false},
        {"READ.ME before A.TXT", Entry("A.TXT"), Entry("READ.ME"), F::Extension, O::Ascending, true},
        {"A.B.C has .B.C", Entry("A.B.C"), Entry("Z.B"), F::Extension, O::Ascending, true},
        {"extension cut to 4", Entry("A.TXTX"), Entry("B.TXT"), F::Extension, O::Ascending, false},
        {"equal extensions by name", Entry("B.TXT"), Entry("A.TXT"), F::Extension, O::Ascending, true},
        {"root file before DIR", Entry("ZZZ.TXT", label), Entry("A.TXT", dir), F::Path, O::Ascending, false},
        {"DIR\\B before DIRX\\A", Entry("A.TXT", dirx), Entry("B.TXT", dir), F::Path, O::Ascending, true},
        {"a volume by its name", Entry("B:", Catalog.Root), Entry("A:", Catalog.Root), F::Path, O::Ascending, true},
        {"dates unsigned", Entry("A", nullptr, 0x8000), Entry("B", nullptr, 0x7FFF), F::Date, O::Ascending, true},
        {"equal dates by name", Entry("B", nullptr, 5), Entry("A", nullptr, 5), F::Date, O::Ascending, true},
        {"descending reverses the tie-break", Entry("B", nullptr, 5), Entry("A", nullptr, 5), F::Date, O::Descending,
         false},
        {"directories first by size", Entry("Z", nullptr, 0, -1), Entry("A", nullptr, 0, 0), F::Size, O::Ascending,
         false},
        {"equal sizes by name", Entry("B", nullptr, 0, 9), Entry("A", nullptr, 0, 9), F::Size, O::Ascending, true},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryGreater(c.x, c.y, c.field, c.order), c.greater) << c.what;
}

TEST_F(SortTest, ShellSortOrders) {
    // With no entry or one, the first gap is n / 2 = 0, so the sort ends without comparing
    // anything.
    EntryList empty = ListOf({});
    SortEntryList(empty, F::Filename, O::Ascending);
    EXPECT_EQ(empty.Count, 0);
    EntryList one = ListOf({Entry("ONE")});
    SortEntryList(one, F::Filename, O::Descending);
    EXPECT_EQ(Order(one), "ONE");

    EntryList list = ListOf({Entry("D.C"), Entry("B.A"), Entry("E"), Entry("A.B"), Entry("C.A")});
    SortEntryList(list, F::Extension, O::Ascending);
    // E has no extension and comes first; B.A and C.A tie on .A and fall back to their names.
    EXPECT_EQ(Order(list), "E B.A C.A A.B D.C");
    SortEntryList(list, F::Filename, O::Descending);
    EXPECT_EQ(Order(list), "E D.C C.A B.A A.B");
}

// Equal keys end where this gap sequence puts them, which users see.
TEST_F(SortTest, EqualKeysFollowTheGapSequence) {
    CatalogNode* a1 = Entry("A");
    CatalogNode* a2 = Entry("A");
    CatalogNode* a3 = Entry("A");
    EntryList list = ListOf({Entry("B"), a1, a2, Entry("C"), a3});
    SortEntryList(list, F::Filename, O::Ascending);
    // Gap 2 exchanges B with the second A and B again with the third; gap 1 moves C.
    EXPECT_EQ(Order(list), "A A A B C");
    // The names alone cannot tell the three A entries apart, so the pointers are compared. A
    // stable sort would give a1, a2, a3 and fail here: the first exchange at gap 2 carries a2
    // ahead of a1.
    EXPECT_EQ(list[1], a2);
    EXPECT_EQ(list[2], a1);
    EXPECT_EQ(list[3], a3);
}

TEST_F(SortTest, SortBoxAsksFieldAndOrder) {
    EntryList list = ListOf({Entry("B.A"), Entry("A.Z")});
    // x is no choice, so the check after it must still find the box asking for the field.
    Typed("x");
    Check([&] {
        EXPECT_EQ(Text(39, 15, 32), BoxText("┌──────────── Sort ────────────┐"));
        EXPECT_EQ(Text(39, 17, 32), BoxText("│ Sort on which field?         │"));
        EXPECT_EQ(Text(39, 21, 32), BoxText("└──────────────────────────────┘"));
        EXPECT_EQ(AttrAt(39, 15), WindowAttr());
        EXPECT_EQ(Text(1, 23, 43), "  Filename   Extension   Path   Date   Size");
        EXPECT_EQ(Text(65, 24, 13), "<ESC> to exit");
    });
    Typed("e");
    Check([&] {
        EXPECT_EQ(Text(41, 17, 21), "Sort field: Extension");
        EXPECT_EQ(Text(41, 18, 12), "Sort order? ");
        EXPECT_EQ(Text(1, 23, 23), "  Ascending  Descending");
    });
    Typed("d");
    SortCommand(list);
    // Descending by extension puts .Z before .A, the reverse of what descending by name gives
    // below, so the two runs show that the chosen field is used.
    EXPECT_EQ(Order(list), "A.Z B.A");
    // Columns 39 to 80 are 42 wide, the whole area SortCommand clears, although the box itself
    // takes 32.
    for (int row = 15; row <= 21; ++row) EXPECT_EQ(Text(39, row, 42), std::string(42, ' ')) << row;

    Typed("f");
    Typed("d");
    SortCommand(list);
    EXPECT_EQ(Order(list), "B.A A.Z");
}

TEST_F(SortTest, EscLeavesTheListAsItWas) {
    EntryList list = ListOf({Entry("B"), Entry("A")});
    // Esc is tried at the field question and, after p, at the order question. The list starts out
    // of order, so an ascending sort made by mistake would show.
    for (const std::string& keys : {kEsc, "p" + kEsc}) {
        Typed(keys);
        SortCommand(list);
        EXPECT_EQ(Order(list), "B A");
        EXPECT_EQ(Text(39, 15, 42), std::string(42, ' ')) << "the box is removed";
    }
}

TEST_F(SortTest, SortFromTheViewScreenRedrawsThePage) {
    CatalogNode* dir = AddDir(AddVolume("V:"), "V:");
    AddFile(dir, "A.TXT", 300);
    AddFile(dir, "B.TXT", 100);
    EntryListPtr list = ChildList(dir);
    // The first s opens the Sort box, the second chooses Size and a chooses Ascending, which
    // brings B.TXT with 100 ahead of A.TXT with 300.
    Typed("ssa");
    Check([&] {
        EXPECT_EQ(LineAt(1, 1, 0), "    1. B.TXT        ");
        EXPECT_EQ(BarLine(1, 1), 0) << "the bar stays at position 1";
    });
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
}

TEST_F(SortTest, LongSortShowsSortingWhileItRuns) {
    console_->KeepShown();
    std::vector<CatalogNode*> entries;
    entries.reserve(entries.size() + 10000);
    // The sort calls Pump when its index reaches a multiple of 4096. With 10000 entries the first
    // gap is 5000 and the index runs to 5000, so it passes 4096 in the first round; a list of 4096
    // entries or fewer would not get there.
    for (int i = 0; i < 10000; ++i) entries.push_back(Entry("F" + std::to_string(10000 - i)));
    EntryList list = ListOf(entries);
    Typed("f");
    Check([&] { console_->Advance(std::chrono::milliseconds(100)); });  // the user thinks
    Typed("a");
    SortCommand(list);
    // ShownText still gives what reached the terminal during the sort, while Text reads the screen
    // as it stands after the box was cleared.
    EXPECT_EQ(console_->ShownText(50, 20, 10), "Sorting...") << "the terminal got it during the sort";
    EXPECT_EQ(Text(50, 20, 10), std::string(10, ' ')) << "the box is gone afterwards";
}

}  // namespace
