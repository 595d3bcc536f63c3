/*
 * Runs Find, Next-find and the amount parser through scripted sessions and checks the returned
 * positions, the screen and the state in Browse. Typed and Check queue keys and checks before the
 * command that uses them is called, so they must be queued in the order the screens come up.
 * FindCommand leaves its mask or amount in Browse and SearchList goes on from it, so calls within
 * a test depend on earlier ones. Positions count from 1; 0 stands before the first entry.
 */
#include "browse/search.h"

#include <algorithm>
#include <memory>

#include "browse/browse_fixture.h"
#include "catalog/long_names.h"
#include "tests/support/session_test.h"

namespace {

using plat::kEnter;
using plat::kEsc;

// A.ZIP, B.TXT, C.ZIP and d.zip are positions 1 to 4 of files_, and V:, W: and X: positions 1 to 3
// of volumes_; the numbers expected below rest on this.
class SearchTest : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        CatalogNode* v = AddVolume("V:", 500000);
        AddVolume("W:", 2000000);
        AddVolume("X:", 3000000);
        dir_ = AddDir(v, "V:");
        for (const char* name : {"A.ZIP", "B.TXT", "C.ZIP", "d.zip"}) AddFile(dir_, name);
        SetComment(FindChild("B.TXT", dir_), "User manual, part 2");
        files_ = ChildList(dir_);
        volumes_ = ChildList(Catalog.Root);
    }
    bool OnRow(int row, std::string_view text) const { return Row(row).find(text) != std::string::npos; }
    CatalogNode* dir_ = nullptr;
    EntryListPtr files_, volumes_;
};

TEST_F(SearchTest, PromptsAndTheirEntryFields) {
    // The letters to press are highlighted: F, C and S stand at columns 8, 18 and 30 of the
    // prompt.
    const std::uint8_t key = Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, MenuHighlights));
    Check([&] {
        EXPECT_EQ(Text(1, 23, 36), "search Filenames Comments or Size : ");
        for (int col : {8, 18, 30}) EXPECT_EQ(AttrAt(col, 23), key) << col;
        EXPECT_EQ(AttrAt(9, 23), Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, MenuText)));
    });
    Typed("f");
    Check([&] {
        EXPECT_EQ(Text(1, 24, 21), "enter search string: ");
        EXPECT_EQ(plat::CursorCol(), 22);
        EXPECT_EQ(plat::CursorRow(), 24);
    });
    Typed("b*" + kEnter);
    EXPECT_EQ(FindCommand(Browse, *files_, 3), 2);

    Typed("s");
    Check([&] {
        EXPECT_EQ(Text(1, 24, 27), "enter Free Space required: ");
        EXPECT_EQ(plat::CursorCol(), 28);
        EXPECT_EQ(plat::CursorRow(), 24);
    });
    Typed("1" + kEnter);
    EXPECT_EQ(FindCommand(Browse, *volumes_, 3), 1);
}

TEST_F(SearchTest, FindFilenamesThenNextFind) {
    Typed("f*.zip" + kEnter);
    EXPECT_EQ(FindCommand(Browse, *files_, 3), 1) << "Find starts at the first entry";
    EXPECT_EQ(Browse.SearchString.view(), "*.ZIP");
    EXPECT_EQ(Browse.LastSearchKind, SearchKind::Filenames);
    EXPECT_EQ(Text(1, 23, 30), "searching filenames for: *.ZIP");
    EXPECT_EQ(SearchList(Browse, *files_, 1, SearchKind::Filenames), 3);
    EXPECT_EQ(SearchList(Browse, *files_, 3, SearchKind::Filenames), 4) << "d.zip is found in any case";
    Check([&] {
        EXPECT_EQ(Text(1, 23, 16), "*.ZIP not found.");
        EXPECT_EQ(Text(54, 24, 23), "press <ESC> to continue");
    });
    // The message must swallow the x and wait for Esc; the empty queue below shows that both keys
    // went to it.
    Typed("x" + kEsc);
    EXPECT_EQ(SearchList(Browse, *files_, 4, SearchKind::Filenames), 4);
    EXPECT_EQ(KeysLeft(), 0u);
}

// Letters with accents fold as DOS folds names: é typed finds É stored, and the
// mask is shown folded.
TEST_F(SearchTest, FindFoldsAccentedLettersAsNamesAre) {
    AddFile(dir_, "CAF\x90.TXT");
    files_ = ChildList(dir_);
    Typed("f*\x82*" + kEnter);
    const long long found = FindCommand(Browse, *files_, 0);
    // A miss would give back 0, and list[0] lies before the first slot.
    ASSERT_GT(found, 0);
    EXPECT_EQ((*files_)[found]->Name.view(), "CAF\x90.TXT");
    EXPECT_EQ(Browse.SearchString.view(), "*\x90*");
}

// A long name is matched by the mask as typed (CP437, taken to UTF-8), as a glob folded
// by Unicode: the 12-character names' upper-casing would turn è into E.
TEST_F(SearchTest, FindMatchesLongNamesToo) {
    CatalogNode* titan = AddFile(dir_, "STRAND~1.TXT");
    long_names::Set(titan, long_names::kName, "Stranded on Titan - Episode One.txt");
    long_names::Set(AddFile(dir_, "SEOR.DOC"), long_names::kName, "se\xC3\xB1or.doc");
    long_names::Set(AddFile(dir_, "CRME~1.TXT"), long_names::kName, "cr\xC3\xA8me.txt");
    long_names::Set(AddFile(dir_, "ECOLE~1.TXT"), long_names::kName, "Ecole.txt");
    files_ = ChildList(dir_);
    // Types a whole Find and gives the 12-character name of the hit. The selection passed is 0, so
    // a miss comes back as 0 and becomes an empty text.
    auto found = [&](const std::string& typed, bool none = false) -> std::string {
        Typed("f" + typed + kEnter);
        if (none) Typed(kEsc);  // for the not-found message
        const long long at = FindCommand(Browse, *files_, 0);
        return at > 0 ? (*files_)[at]->Name.str() : "";
    };
    EXPECT_EQ(found("*titan*"), "STRAND~1.TXT");
    EXPECT_EQ(found("*.doc"), "SEOR.DOC");
    EXPECT_EQ(found("se\xA4or.*"), "SEOR.DOC") << "\xA4 is ñ in CP437";
    EXPECT_EQ(found("CR\x8AME.TXT"), "CRME~1.TXT") << "\x8A is è in CP437";
    // The literal is in two pieces because c is a hexadecimal digit and would be read as part of
    // the escape.
    EXPECT_EQ(found("\x8A"
                    "cole.txt",
                    true),
              "")
        << "upper-cased, the mask would be ECOLE.TXT";
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(found("strand~1.*"), "STRAND~1.TXT") << "the 12-character names as before";
    EXPECT_EQ(Browse.SearchString.view(), "STRAND~1.*");
    EXPECT_EQ(found("*TITAN*"), "STRAND~1.TXT");
    // Repeats the *TITAN* mask just typed, so what Find leaves in Browse must be enough to match a
    // long name again.
    const long long at = SearchList(Browse, *files_, 0, SearchKind::Filenames);  // Next-find
    EXPECT_EQ((*files_)[at], titan);
}

// A long list is searched in shares at once: the hit is still the first one after
// the start, wherever the shares fall.
TEST_F(SearchTest, ALongListGivesItsFirstHit) {
    // The list holds pointers, so two nodes are enough to fill three million positions.
    CatalogNode* other = AddFile(dir_, "OTHER.TXT");
    CatalogNode* hit = AddFile(dir_, "HIT.TXT");
    constexpr long long kCount = 3'000'000;
    EntryList list;
    list.Count = kCount;
    list.Entries = std::make_unique<CatalogNode*[]>(kCount);
    std::fill_n(list.Entries.get(), kCount, other);
    // 1,500,000 and 1,500,001 lie on either side of the middle, the other two near the ends.
    const long long hits[] = {5, 1'500'000, 1'500'001, 2'999'999};
    for (long long at : hits) list[at] = hit;
    // FindCommand is not run here, so the shown mask and the mask as typed are both set by hand.
    Browse.SearchString = Browse.NameMaskTyped = "HIT.TXT";
    long long from = 0;
    for (long long at : hits) {
        EXPECT_EQ(SearchList(Browse, list, from, SearchKind::Filenames), at);
        // The next search starts on the hit itself and must pass over it: from 5 it has to give
        // 1,500,000.
        from = at;
    }
    Typed(kEsc);  // for the not-found message
    EXPECT_EQ(SearchList(Browse, list, from, SearchKind::Filenames), from);
    // This position held OTHER.TXT until now; the search must reach the very last entry.
    list[kCount] = hit;
    EXPECT_EQ(SearchList(Browse, list, from, SearchKind::Filenames), kCount);
}

TEST_F(SearchTest, FindCommentsMatchesTheWholeUpperCasedComment) {
    // Without asterisks the mask has to cover the whole comment, and MANUAL is only a part of USER
    // MANUAL, PART 2. The miss gives 0, not the selection 2, because Find starts before the first
    // entry.
    Typed("cmanual" + kEnter);
    Typed(kEsc);  // for the not-found message
    EXPECT_EQ(FindCommand(Browse, *files_, 2), 0);
    EXPECT_EQ(Text(1, 23, 21), "MANUAL not found.    ");
    Typed("c*manual*" + kEnter);
    EXPECT_EQ(FindCommand(Browse, *files_, 0), 2);
    EXPECT_EQ(Text(1, 23, 32), "searching comments for: *MANUAL*");
}

TEST_F(SearchTest, FindFreeSpaceInTheVolumeList) {
    // V: has 500,000 bytes free and is passed over; W: with 2,000,000 is the first hit and X: the
    // next.
    Typed("s1000000" + kEnter);
    EXPECT_EQ(FindCommand(Browse, *volumes_, 0), 2);
    EXPECT_EQ(Text(1, 23, 34), "searching comments for: 1000000   ") << "a Size search says comments";
    EXPECT_EQ(SearchList(Browse, *volumes_, 2, SearchKind::FreeSpace), 3);
    Typed(kEsc);
    EXPECT_EQ(SearchList(Browse, *volumes_, 3, SearchKind::FreeSpace), 3);
    EXPECT_EQ(Text(1, 23, 55), "Entry with greater than  1000000 bytes free  not found.");
    Typed(kEsc);
    EXPECT_EQ(SearchList(Browse, *files_, 0, SearchKind::FreeSpace), 0) << "the whole-catalog list holds no volumes";
}

TEST_F(SearchTest, AnInvalidAmountReturnsToTheListWithoutSearching) {
    for (const std::string& typed : {std::string("12x"), std::string(""), std::string(kEsc)}) {
        // Set afresh in each pass: the 99 must become 0, while the kind must stay.
        Browse.LastSearchKind = SearchKind::Filenames;
        Browse.FreeSpaceAmount = 99;
        Typed("s" + typed + (typed == kEsc ? "" : kEnter));
        Check([&] {
            EXPECT_EQ(Text(1, 23, 25), "Invalid free space entry ");
            EXPECT_EQ(Text(55, 24, 23), "press <ESC> to continue");
        });
        Typed("y" + kEsc);
        EXPECT_EQ(FindCommand(Browse, *volumes_, 3), 0) << "the first entry";
        EXPECT_EQ(Browse.FreeSpaceAmount, 0);
        EXPECT_EQ(Browse.LastSearchKind, SearchKind::Filenames) << "no search was made";
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

TEST_F(SearchTest, NothingToRepeatAndCancelledEntries) {
    plat::WriteDirect(1, 23, "untouched", 0x07);
    EXPECT_EQ(SearchList(Browse, *files_, 2, std::nullopt), 2) << "Next-find before any Find";
    EXPECT_EQ(Text(1, 23, 9), "untouched");
    // Esc at the question gives back the selection; Esc in the string gives 0 and leaves the Esc
    // character as the search text.
    Typed(kEsc);
    EXPECT_EQ(FindCommand(Browse, *files_, 3), 3) << "Esc at the question";
    Typed("f" + kEsc);
    EXPECT_EQ(FindCommand(Browse, *files_, 3), 0) << "Esc in the string: no search, the first entry";
    EXPECT_EQ(Browse.SearchString.view(), "\x1b");
    Browse.SearchString = "B*";
    EXPECT_EQ(SearchList(Browse, *files_, 2, std::nullopt), 2) << "no kind searches nothing";
}

TEST_F(SearchTest, AmountsAsTyped) {
    // A sign, a fraction, an exponent and blanks at the ends are accepted; a blank between digits
    // is not. The value is compared only for valid texts, so what a refused text leaves in the
    // amount is not fixed here.
    struct Case {
        const char* text;
        bool valid;
        double value;
    } cases[] = {
        {"1000000", true, 1e6}, {" 12 ", true, 12}, {"1e6", true, 1e6}, {"+5", true, 5},
        {"-3", true, -3},       {"2.5", true, 2.5}, {"", false, 0},     {"abc", false, 0},
        {"12x", false, 0},      {"\x1b", false, 0}, {"inf", false, 0},  {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(ParseAmount(c.text, v), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(SearchTest, FindAndNextFromTheViewScreen) {
    Typed("ff*.ZIP" + kEnter);
    Check([&] { EXPECT_EQ(BarLine(1, 1), 0); });
    Typed("n");
    Check([&] { EXPECT_EQ(BarLine(1, 1), 2); });
    Typed("n");
    Check([&] { EXPECT_EQ(BarLine(1, 1), 3) << "d.zip, in any case"; });
    Typed("n");
    Check([&] { EXPECT_TRUE(OnRow(23, "*.ZIP not found.")); });
    // This Esc ends the message; the one after the check leaves the list.
    Typed(kEsc);
    Check([&] { EXPECT_EQ(BarLine(1, 1), 3) << "the selection stays"; });
    Typed(kEsc);
    // The keys and checks queued above run inside this call.
    BrowseList(Browse, *files_, 1);
}

}  // namespace
