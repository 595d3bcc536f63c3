/*
 * Checks which nodes get into a list built from a catalog tree, in what order, what the list
 * charges to the heap and when it is refused, and then the text of one entry line. The trees are
 * built with the BrowseTest helpers, and whole lists are compared as one string of names. The
 * memory tests set the free heap just before the call, since the result turns on single bytes.
 */
#include "browse/entry_list.h"

#include "browse/browse_fixture.h"
#include "settings/defaults.h"
#include "tests/support/session_test.h"

namespace {

class EntryListTest : public BrowseTest {};

// Lists count from 1, so the loop runs to Count inclusive. Joining the names with blanks checks
// content and order in one comparison; an empty list gives an empty string.
std::string Names(const EntryList& list) {
    std::string s;
    for (std::int64_t i = 1; i <= list.Count; ++i) s += (i > 1 ? " " : "") + list[i]->Name.str();
    return s;
}

TEST_F(EntryListTest, WholeCatalogTakesTheThirdLevelInTreeOrder) {
    CatalogNode* a = AddVolume("A:");
    CatalogNode* b = AddVolume("B:");
    AddFile(AddDir(b, "B:"), "Z.TXT");
    CatalogNode* aroot = AddDir(a, "A:");
    AddFile(aroot, "Y.TXT");
    AddSubdir(aroot, "SUB");
    AddFile(AddDir(a, "A:\\SUB"), "X.TXT");  // goes in front of A:'s root node
    AddDir(b, "B:\\EMPTY");
    // The four are X.TXT, SUB, Y.TXT and Z.TXT. Volumes and directory nodes are walked through but
    // not counted, and B:\EMPTY adds nothing.
    ASSERT_EQ(CountAllEntries(Defaults, Catalog.Root), 4);
    EntryListPtr list = WholeList();
    ASSERT_TRUE(list);
    EXPECT_EQ(Names(*list), "X.TXT SUB Y.TXT Z.TXT");
    EXPECT_EQ(list->Charge.bytes(), 2 + 4 * 4);
}

TEST_F(EntryListTest, MasksFilterEntriesButNeverVolumes) {
    CatalogNode* a = AddVolume("A:");
    CatalogNode* root = AddDir(a, "A:");
    AddFile(root, "READ.ME");
    AddFile(root, "A.TXT");
    AddSubdir(root, "DOCS");
    AddSubdir(root, "OLD.TXT");
    Defaults.IncludeSwitch = true;
    Defaults.MaskSet.Include[0] = "*.TXT";
    EXPECT_EQ(Names(*WholeList()), "A.TXT OLD.TXT") << "a subdirectory is listed only when its name matches";
    EXPECT_EQ(Names(*ChildList(Catalog.Root)), "A:");
    // The mask itself stays set: turning the switch off is enough to bring all four entries back.
    Defaults.IncludeSwitch = false;
    EXPECT_EQ(Names(*WholeList()), "A.TXT DOCS OLD.TXT READ.ME");
}

// The one walk gives what counting and then filling give, masks and charge included,
// and nothing (without a message) when the list does not fit.
TEST_F(EntryListTest, OneWalkGivesTheTwoStepList) {
    CatalogNode* a = AddVolume("A:");
    CatalogNode* root = AddDir(a, "A:");
    AddFile(root, "READ.ME");
    AddFile(root, "A.TXT");
    AddSubdir(root, "OLD.TXT");
    AddFile(AddDir(AddVolume("B:"), "B:"), "Z.TXT");
    EXPECT_EQ(Names(*ListWholeCatalog(Defaults, Catalog.Root)), Names(*WholeList()));
    EXPECT_EQ(ListWholeCatalog(Defaults, Catalog.Root)->Charge.bytes(), 2 + 4 * 4);
    Defaults.IncludeSwitch = true;
    Defaults.MaskSet.Include[0] = "*.TXT";
    EXPECT_EQ(Names(*ListWholeCatalog(Defaults, Catalog.Root)), "A.TXT OLD.TXT Z.TXT");
    // With the mask on the list has three entries, and 4 x 3 + 3 = 15 is not less than the 15
    // bytes free.
    plat::SetMemAvail(2 + 4 * 3 + 1);  // the callers want 4 x n + 3 less than the free heap
    EXPECT_FALSE(ListWholeCatalog(Defaults, Catalog.Root));
    EXPECT_EQ(Row(23).find("TOO LITTLE MEMORY"), std::string::npos);
}

// No node is not an error: the result is a real list with no entries, still charged its 2 bytes,
// so nullptr keeps its one meaning of too little memory.
TEST_F(EntryListTest, NilNodeGivesAnEmptyValidList) {
    EXPECT_EQ(CountEntries(Defaults, nullptr), 0);
    EntryListPtr list = ListEntries(Defaults, nullptr, 0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count, 0);
    EXPECT_EQ(list->Charge.bytes(), 2);
}

TEST_F(EntryListTest, TooLittleMemoryShowsTheMessageAndGivesNoList) {
    AddNumberedFiles(AddDir(AddVolume("A:"), "A:"), 10);
    plat::SetMemAvail(42);  // 4 x 10 + 2 is not less than this
    Keys("x");
    EXPECT_FALSE(ListAllEntries(Defaults, Catalog.Root, 10));
    EXPECT_NE(Row(23).find("TOO LITTLE MEMORY FOR THIS OPERATION"), std::string::npos);
    // One byte more is enough to build the list, whose 42 bytes are now less than the free heap.
    // ListFits is stricter by one byte: 43 is not less than 43, so it agrees only at 44.
    plat::SetMemAvail(43);
    EXPECT_TRUE(ListAllEntries(Defaults, Catalog.Root, 10));
    EXPECT_FALSE(ListFits(10)) << "the callers want 4 x n + 3 less than the free heap";
    plat::SetMemAvail(44);
    EXPECT_TRUE(ListFits(10));
}

// The 16-bit count and 64 KiB block are gone: a list holds what the budget allows.
TEST_F(EntryListTest, ListsGrowPastTheOld16BitLimit) {
    // 2 + 4 x 20000 is 80002 bytes, more than 64 KiB.
    constexpr int n = 20000;
    CatalogNode* dir = AddDir(AddVolume("BIG:"), "BIG:");
    for (int i = n; i > 0; --i) AddFile(dir, std::to_string(100000 + i));  // each goes in front
    ASSERT_EQ(CountAllEntries(Defaults, Catalog.Root), n);
    EntryListPtr list = WholeList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count, n);
    EXPECT_EQ(list->Charge.bytes(), 2 + 4 * n);
    // ASSERT rather than EXPECT, so a broken list stops at its first null entry and does not
    // report thousands.
    for (std::int64_t i = 1; i <= n; ++i) ASSERT_NE((*list)[i], nullptr);
}

TEST_F(EntryListTest, EntryLinesStayInsideTheFrame) {
    CatalogNode e;
    e.Name = "ABCDEFGH.TXT";
    // A line is 20 characters: the 12 of the name and 8 more. 100000 drops the last blank, 1000000
    // also the blank after the dot, and 12345678 still makes 21 characters, so the name loses its
    // final T.
    struct Case {
        long long i;
        const char* line;
    } cases[] = {
        {1, "    1. ABCDEFGH.TXT "},       {99999, "99999. ABCDEFGH.TXT "},    {100000, "100000. ABCDEFGH.TXT"},
        {1000000, "1000000.ABCDEFGH.TXT"}, {12345678, "12345678.ABCDEFGH.TX"},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryLineText(c.i, e), c.line) << c.i;
    e.Name = "A";
    EXPECT_EQ(EntryLineText(7, e), "    7. A            ");
}

// A real name may begin with 0xAF or even be the marker text: only the erase marks.
TEST_F(EntryListTest, MarkedEntriesAreThoseErased) {
    CatalogNode e;
    // The literal is split after \xAF because A is a hex digit and would otherwise be read as part
    // of the escape.
    for (std::string_view name : {std::string_view("A.TXT"),
                                  kDeletedName,
                                  std::string_view("\xAF"
                                                   "A.TXT"),
                                  {}}) {
        e.Name = name;
        EXPECT_FALSE(IsMarked(&e)) << name;
    }
    EXPECT_EQ(kDeletedName.size(), 9u);
    // The name is still the empty one from the loop's last pass, so the mark cannot come from the
    // text.
    e.MarkErased();
    EXPECT_TRUE(IsMarked(&e));
}

}  // namespace
