// The View with long names (key L): the wide window, the Info box, Display-dir, Esc.
#include "browse/browse_fixture.h"
#include "browse/info_box.h"
#include "browse/long_text.h"
#include "catalog/long_names.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

using plat::ExtKey;
using plat::kEsc;
namespace scan = plat::scan;

const std::string kTitan = "Stranded on Titan - Episode One.txt";
const std::string kSaga = "SAGA:\\Space Miner Saga (1991)";

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Padded(std::string s, int n) {
    s.resize(static_cast<std::size_t>(n), ' ');
    return s;
}

class LongNamesViewTest : public BrowseTest {
protected:
    // SAGA: holds the folder Space Miner Saga (1991), which holds five files: one with
    // a long name, one with a letter CP437 has, one with a letter it lacks, one whose
    // long name is longer than any window, and one without a long name.
    void SetUp() override {
        BrowseTest::SetUp();
        CatalogNode* vol = AddVolume("SAGA:", 5000);
        root_ = AddDir(vol, "SAGA:");
        long_names::Set(AddSubdir(root_, "SPACEM~1"), long_names::kName, "Space Miner Saga (1991)");
        saga_ = AddDir(vol, "SAGA:\\SPACEM~1");
        long_names::Set(saga_, long_names::kPath, kSaga);
        long_names::Set(AddFile(saga_, "STRAND~1.TXT"), long_names::kName, kTitan);
        long_names::Set(AddFile(saga_, "SEOR.DOC"), long_names::kName, "se\xC3\xB1or.doc");
        long_names::Set(AddFile(saga_, "PRICE.TXT"), long_names::kName, "Price in \xE2\x82\xAC.txt");
        long_names::Set(AddFile(saga_, "CHAPTE~1.TXT"), long_names::kName, std::string(90, 'c') + ".txt");
        AddFile(saga_, "PLAIN.TXT");
        files_ = ChildList(saga_);
    }
    // The page line (0-11) of the entry named name in list.
    static int LineOf(const EntryList& list, std::string_view name) {
        for (std::int64_t i = 1; i <= list.Count; ++i)
            if (list[i]->Name.view() == name) return static_cast<int>(i - 1);
        return -1;
    }
    int LineOf(std::string_view name) const { return LineOf(*files_, name); }
    // The name part (width columns) of page line k of a window at column c, row r.
    std::string NameAt(int c, int r, int k, int width) const { return Text(c + 8, r + 2 + k, width); }
    // The keys that bring the bar from the first entry of list to the one named name.
    static std::string Down(const EntryList& list, std::string_view name) {
        std::string keys;
        for (int k = 0; k < LineOf(list, name); ++k) keys += ExtKey(scan::Down);
        return keys;
    }
    CatalogNode *root_ = nullptr, *saga_ = nullptr;
    EntryListPtr files_;
};

// At the first level the window reaches the memory display, at column 60 of its top
// row.
TEST_F(LongNamesViewTest, LSwitchesToLongNamesInAWideWindowAndBack) {
    Check([&] { EXPECT_EQ(Text(1, 2, 23), BoxText("┌─────────────────────┐")) << "at first as before"; });
    Typed("l");
    Check([&] {
        EXPECT_EQ(Text(1, 2, 34), BoxText("┌─ " + kSaga + " ─")) << "the directory's long path";
        EXPECT_EQ(Text(59, 2, 11), BoxText("┐Mem Free: "));
        EXPECT_EQ(Text(59, 15, 1), BoxText("┘"));
        const int titan = LineOf("STRAND~1.TXT");
        EXPECT_EQ(Text(2, 3 + titan, 58),
                  "    " + std::to_string(titan + 1) + ". " + Padded(kTitan, 48) + " " + " " + BoxText("│"));
        EXPECT_EQ(NameAt(1, 1, LineOf("SEOR.DOC"), 10), "se\xA4or.doc ") << "ñ is in CP437";
        EXPECT_EQ(NameAt(1, 1, LineOf("PRICE.TXT"), 15), "Price in _.txt ") << "€ is not";
        EXPECT_EQ(NameAt(1, 1, LineOf("CHAPTE~1.TXT"), 49), std::string(47, 'c') + kCutMark + " ") << "cut, marked";
        EXPECT_EQ(NameAt(1, 1, LineOf("PLAIN.TXT"), 12), "PLAIN.TXT   ") << "no long name: the 12 characters";
        EXPECT_NE(Row(23).find("  Erase-entry  Long-names"), std::string::npos);
    });
    Typed("l");
    Check([&] {
        EXPECT_EQ(Text(1, 2, 23), BoxText("┌─────────────────────┐")) << "as before again";
        for (int row = 3; row <= 16; ++row) EXPECT_EQ(Text(24, row, 57), Blanks(57)) << "the wide window is gone";
        EXPECT_EQ(Text(24, 2, 36), Blanks(36));
        EXPECT_EQ(LineAt(1, 1, LineOf("PRICE.TXT")),
                  "    " + std::to_string(LineOf("PRICE.TXT") + 1) + ". PRICE.TXT    ");
    });
    Typed(kEsc);
    BrowseList(Browse, *files_, 1);
}

// The window takes what the nesting level, the memory display and the Info box leave:
// to column 80 (59 at the first level), or to column 30 beside the box.
TEST_F(LongNamesViewTest, TheWindowWidensAsFarAsTheLevelAndTheInfoBoxLeaveRoom) {
    struct Case {
        int level;
        bool infoBox;
        int lastColumn;
    } cases[] = {{1, false, 59}, {1, true, 30}, {2, false, 80}, {7, false, 80}, {7, true, 30}};
    for (const Case& c : cases) {
        SetUp();
        std::string keys = "l";
        if (c.infoBox) keys += "i";
        Typed(keys);
        Check([&] {
            const int r = c.level;
            EXPECT_EQ(Text(c.level, r + 1, 1), BoxText("┌")) << c.level;
            EXPECT_EQ(Text(c.lastColumn, r + 1, 1), BoxText("┐")) << c.level << " " << c.infoBox;
            EXPECT_EQ(Text(c.lastColumn, r + 14, 1), BoxText("┘")) << c.level << " " << c.infoBox;
            const int nameWidth = c.lastColumn - c.level + 1 - 11;
            const int titan = LineOf("STRAND~1.TXT");
            EXPECT_EQ(NameAt(c.level, r, titan, nameWidth),
                      kTitan.size() <= static_cast<std::size_t>(nameWidth)
                          ? Padded(kTitan, nameWidth)
                          : kTitan.substr(0, static_cast<std::size_t>(nameWidth - 1)) + kCutMark)
                << c.level << " " << c.infoBox;
            if (c.infoBox) {
                EXPECT_EQ(Text(31, 3, 1), BoxText("┌")) << "the box beside it";
            }
        });
        Typed(kEsc);
        BrowseList(Browse, *files_, c.level);
        for (int row = c.level + 1; row <= c.level + 15; ++row)
            EXPECT_EQ(Text(c.level, row, c.lastColumn - c.level + 1), Blanks(c.lastColumn - c.level + 1))
                << "Esc clears the wide window, row " << row;
    }
}

TEST_F(LongNamesViewTest, TheInfoBoxShowsTheLongNameAndTheLongPath) {
    Typed("i" + Down(*files_, "STRAND~1.TXT"));
    Check([&] { EXPECT_EQ(Text(31, 3, 50), BoxText("┌── STRAND~1.TXT─────────────────────────────────┐")); });
    Typed("l");
    Check([&] {
        EXPECT_EQ(Text(31, 3, 50), BoxText("┌── " + kTitan + "──────────┐"));
        EXPECT_EQ(Text(31, 4, 50), BoxText("│ Volume: SAGA                                   │"));
        EXPECT_EQ(Text(31, 5, 50), BoxText("│ Path  : \\Space Miner Saga (1991)               │"));
        EXPECT_EQ(Text(30, 2, 1), BoxText("┐")) << "the window beside the box";
    });
    Typed(ExtKey(scan::Home) + Down(*files_, "CHAPTE~1.TXT"));
    Check([&] {
        EXPECT_EQ(Text(34, 3, 47), " " + std::string(43, 'c') + kCutMark + BoxText("─┐")) << "a long name cut";
    });
    Typed("l");
    Check([&] {
        EXPECT_EQ(Text(31, 3, 50), BoxText("┌── CHAPTE~1.TXT─────────────────────────────────┐"))
            << "all of it redrawn";
        EXPECT_EQ(Text(31, 5, 50), BoxText("│ Path  : \\SPACEM~1                              │"));
    });
    Typed(kEsc);
    BrowseList(Browse, *files_, 1);
}

TEST_F(LongNamesViewTest, APathLongerThanTheRowIsCutFromItsStart) {
    const std::string deep = kSaga + "\\Volume Two\\The Moons of Saturn and Beyond";
    long_names::Set(saga_, long_names::kPath, deep);
    Typed("li");
    Check([&] {
        EXPECT_EQ(Text(41, 5, 39), kCutMark + deep.substr(deep.size() - 38));
        EXPECT_EQ(Text(1, 2, 6), BoxText("┌─ ") + kCutMark + deep.substr(deep.size() - 23, 2))
            << "the top frame too, beside the box";
    });
    Typed(kEsc);
    BrowseList(Browse, *files_, 1);
}

TEST_F(LongNamesViewTest, TheInfoBoxShowsTheDirectoriesOfAMemberInsideItsArchive) {
    CatalogNode* zip = AddDir(root_->Parent(), "SAGA:\\X.ZIP");
    long_names::Set(zip, long_names::kPath, "SAGA:\\X.ZIP");
    CatalogNode* member = AddFile(zip, "SEOR.DOC");
    long_names::Set(member, long_names::kName, "se\xC3\xB1or.doc");
    long_names::Set(member, long_names::kPath,
                    "ma\xC3\xB1"
                    "ana\\se\xC3\xB1or.doc");
    EntryListPtr list = ChildList(zip);
    Typed("li");
    Check([&] {
        EXPECT_EQ(Text(41, 5, 14),
                  "\\X.ZIP\\ma\xA4"
                  "ana ");
    });
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
}

// Display-dir opens the child window wide, with the long path of what it lists; Esc
// clears all that the child drew, and the parent's page is drawn again.
TEST_F(LongNamesViewTest, DisplayDirShowsTheLongPathAndEscClearsTheWideWindow) {
    EntryListPtr top = ChildList(root_);
    Typed("l" + Down(*top, "SPACEM~1") + "d");
    Check([&] {
        EXPECT_EQ(Text(2, 3, 34), BoxText("┌─ " + kSaga + " ─"));
        EXPECT_EQ(Text(80, 3, 1), BoxText("┐"));
        EXPECT_EQ(NameAt(2, 2, LineOf("STRAND~1.TXT"), static_cast<int>(kTitan.size())), kTitan);
    });
    Typed(kEsc);
    Check([&] {
        EXPECT_EQ(Text(1, 2, 10), BoxText("┌─ SAGA: ─")) << "the parent's window";
        EXPECT_EQ(Text(59, 2, 1), BoxText("┐"));
        EXPECT_EQ(NameAt(1, 1, 0, 23), "Space Miner Saga (1991)");
        EXPECT_EQ(Text(2, 16, 79), Blanks(79)) << "the child's rows below the parent's are cleared";
        EXPECT_EQ(Text(2, 17, 79), Blanks(79));
    });
    Typed(kEsc);
    BrowseList(Browse, *top, 1);
}

}  // namespace
