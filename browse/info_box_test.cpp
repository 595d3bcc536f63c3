/*
 * Checks the Info box and the comment commands by comparing screen cells and catalog nodes after
 * typed keys. InfoBoxTest builds a volume with two commented files, and CommentTest adds Edit,
 * which opens the list of those files. Keys and checks are queued first and run in order inside
 * BrowseList, so a check sees the screen as the keys before it left it. Expected rows and columns
 * follow the box's fixed layout, with values starting at column 41.
 */
#include "browse/info_box.h"

#include "browse/browse_fixture.h"
#include "catalog/volume_source.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

using plat::ExtKey;
using plat::kEnter;
using plat::kEsc;
namespace scan = plat::scan;

// A packed DOS date: years since 1980 from bit 9 up, the month in bits 5 to 8, the day in the low
// five bits. The value is 4876: 4876 / 512 gives 9, so 1989; the remainder 268 gives month 8 and
// day 12.
constexpr std::uint16_t kAug12of1989 = (9 << 9) | (8 << 5) | 12;
// Eighty different characters, so a comment cut or split at the wrong place cannot pass for the
// right one.
const std::string k80 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-./:;<=>";
// Exactly one row of the comment field, the longest text that must not reach the second row.
const std::string k40 = "a comment of exactly forty characters...";

class InfoBoxTest : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        vol_ = AddVolume("DISK1:", 123456);
        root_ = AddDir(vol_, "DISK1:");
        // OLD is only an entry in the root directory; no directory node is made for it.
        AddSubdir(root_, "OLD");
        docs_ = AddDir(vol_, "DISK1:\\DOCS");
        first_ = AddFile(docs_, "ABCDEFGH.TXT", 100, kAug12of1989);
        SetComment(first_, k80);
        second_ = AddFile(docs_, "B.TXT", 7, 0);
        SetComment(second_, k40);
    }
    std::string Blanks(int n) const { return std::string(static_cast<std::size_t>(n), ' '); }
    CatalogNode *vol_ = nullptr, *root_ = nullptr, *docs_ = nullptr, *first_ = nullptr, *second_ = nullptr;
};

TEST_F(InfoBoxTest, AVolumeShowsItsSourceCutFromTheLeft) {
    RecordSource(vol_, {"/srv/shelf/diskettes/of/the/nineties/games/disk07.img", {"/x", 1, 2, 3, 4, 5, false}, 0});
    Typed("v");
    Typed("i");
    Check([&] {
        EXPECT_EQ(Text(41, 5, 39), "ttes/of/the/nineties/games/disk07.img" + Blanks(2))
            << "the end of the source is kept";
    });
}

TEST_F(InfoBoxTest, ShowsAFileAndFollowsTheBar) {
    EntryListPtr list = ChildList(docs_);
    Typed("i");
    Check([&] {
        EXPECT_TRUE(Browse.InfoBox);
        EXPECT_EQ(Text(31, 3, 50), BoxText("┌── ABCDEFGH.TXT─────────────────────────────────┐"));
        EXPECT_EQ(Text(31, 4, 50), BoxText("│ Volume: DISK1                                  │"));
        EXPECT_EQ(Text(31, 5, 50), BoxText("│ Path  : \\DOCS                                  │"));
        // The size is set to the right in 8 columns, and 22 blanks follow to cover a longer text
        // shown before.
        EXPECT_EQ(Text(41, 6, 30), "     100" + Blanks(22));
        EXPECT_EQ(Text(41, 7, 10), " 8-12-1989");
        EXPECT_EQ(Text(31, 8, 50), BoxText("└────────────────────────────────────────────────┘"));
        EXPECT_EQ(Text(31, 9, 50), Blanks(50)) << "row 9 is not drawn";
        EXPECT_EQ(Text(31, 10, 50), BoxText("┌─┬ Comments: ───────────────────────────────┬───┐"));
        EXPECT_EQ(Text(31, 11, 4), BoxText("│░│ "));
        // The comment is split by count after 40 characters, not at a word.
        EXPECT_EQ(Text(35, 11, 40), k80.substr(0, 40));
        EXPECT_EQ(Text(35, 12, 40), k80.substr(40));
        EXPECT_EQ(Text(75, 12, 6), BoxText(" │░░░│"));
        EXPECT_EQ(Text(31, 13, 50), BoxText("└─┴────────────────────┴─────────────────────┴───┘"));
        EXPECT_EQ(AttrAt(41, 4), WindowAttr(kBuiltInColors));
        EXPECT_EQ(AttrAt(35, 12), WindowAttr(kBuiltInColors));
    });
    Typed(ExtKey(scan::Down));
    Check([&] {
        // The old title ended at column 46. B.TXT ends at column 39, and the twelve dashes written
        // after it reach column 51.
        EXPECT_EQ(Text(34, 3, 25), BoxText(" B.TXT───────────────────")) << "the dashes wipe out the longer name";
        EXPECT_EQ(Text(41, 6, 30), "       7" + Blanks(22));
        // A zero date is not treated as missing: it decodes to month 0, day 0 and year 0 + 1980.
        EXPECT_EQ(Text(41, 7, 10), " 0- 0-1980");
        EXPECT_EQ(Text(35, 11, 40), k40);
        EXPECT_EQ(Text(35, 12, 40), Blanks(40)) << "a 40-character comment leaves row 12 empty";
    });
    Typed("I");
    Check([&] {
        EXPECT_FALSE(Browse.InfoBox);
        for (int row = 3; row <= 13; ++row) EXPECT_EQ(Text(31, row, 50), Blanks(50)) << row;
        // The high four bits of an attribute hold the background, so this checks that the area
        // went back to the screen's colour and not the window's.
        EXPECT_EQ(AttrAt(31, 3) >> 4, Color(kBuiltInColors, ScreenBackground));
    });
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
}

TEST_F(InfoBoxTest, ShowsADirectoryEntryAndAVolume) {
    // A volume name with a drive colon inside it, to test where the volume part of a path ends.
    CatalogNode* pathVolume = AddVolume("C:\\UTIL:", 0);
    AddSubdir(AddDir(pathVolume, "C:\\UTIL:"), "SUB");
    AddFile(AddDir(pathVolume, "C:\\UTIL:\\SUB"), "TOOL.EXE", 5, kAug12of1989);
    EntryListPtr list = ChildList(root_);  // OLD
    Typed("i");
    Check([&] {
        // The parent path is DISK1: with one colon, so all before it is the volume and nothing is
        // left for the path.
        EXPECT_EQ(Text(41, 4, 39), "DISK1" + Blanks(34));
        EXPECT_EQ(Text(41, 5, 39), Blanks(39)) << "the root directory's path part is empty";
        // An entry with the directory attribute shows <DIR> when its size text contains -1;
        // otherwise the number is shown as free space, as for the volumes below.
        EXPECT_EQ(Text(41, 6, 30), "    <DIR>" + Blanks(21));
        EXPECT_EQ(Text(41, 7, 26), Blanks(26));
    });
    Typed("v");  // the volumes: C:\UTIL: and DISK1:
    Check([&] {
        EXPECT_EQ(Text(34, 3, 10), BoxText(" C:\\UTIL:─"));
        EXPECT_EQ(Text(41, 4, 39), Blanks(39)) << "a volume's parent is the root, with an empty comment";
        EXPECT_EQ(Text(41, 5, 39), Blanks(39));
        EXPECT_EQ(Text(41, 6, 30), "       0     Free Space       ");
    });
    Typed(ExtKey(scan::Down));
    Check([&] { EXPECT_EQ(Text(41, 6, 23), "  123456     Free Space"); });
    Typed(ExtKey(scan::Up) + "dd");  // the volume's root, then its SUB
    Check([&] {
        EXPECT_EQ(Text(34, 3, 9), " TOOL.EXE");
        // In C:\UTIL:\SUB the colons are at offsets 1 and 7. Cutting at the second gives C:\UTIL
        // and \SUB; cutting at the first would give C as the volume.
        EXPECT_EQ(Text(41, 4, 10), "C:\\UTIL   ") << "the second colon ends a path-mode volume";
        EXPECT_EQ(Text(41, 5, 10), "\\SUB      ");
    });
    // One Esc for each open list: the first one, the volumes, the volume's root and SUB. With
    // fewer, BrowseList would still be waiting for a key.
    Typed(std::string(4, '\x1b'));
    BrowseList(Browse, *list, 1);
}

// Sizes from a hand-edited catalog stay inside the box, and a shorter one after them
// leaves nothing of them behind.
TEST_F(InfoBoxTest, HugeSizesAreCutToTheirField) {
    // The double nearest to 1e30 prints as 31 digits. The field from column 41 to 79 has 39
    // places, so 5 blanks and "Fre" still fit and column 80 keeps the border.
    CatalogNode* big = AddVolume("BIG:", 1e30);
    CatalogNode* dir = AddDir(big, "BIG:");
    AddFile(dir, "HUGE.DAT", 1e20);
    EntryListPtr list = ChildList(dir);
    const std::string border = BoxText("│");
    Typed("i");
    Check([&] {
        EXPECT_EQ(Text(41, 6, 39), "100000000000000000000" + Blanks(18));
        EXPECT_EQ(Text(80, 6, 1), border);
    });
    Typed("v");  // the volumes: BIG: then DISK1:
    Check([&] {
        EXPECT_EQ(Text(41, 6, 39), "1000000000000000019884624838656     Fre");
        EXPECT_EQ(Text(80, 6, 1), border);
    });
    Typed(ExtKey(scan::Down));
    Check([&] { EXPECT_EQ(Text(41, 6, 39), "  123456     Free Space" + Blanks(16)); });
    Typed(std::string(2, '\x1b'));
    BrowseList(Browse, *list, 1);
}

class CommentTest : public InfoBoxTest {
protected:
    // Runs what the test queued before as well as keys, on a new list with the bar on first_. The
    // added Esc closes the list, so keys must leave the comment editor themselves.
    void Edit(const std::string& keys) {
        EntryListPtr list = ChildList(docs_);
        Typed(keys + kEsc);
        BrowseList(Browse, *list, 1);
    }
};

TEST_F(CommentTest, EnterStoresTheTypedText) {
    FreeComment(first_);
    Typed("c");
    Check([&] {
        EXPECT_TRUE(Browse.InfoBox) << "C opens the Info box";
        // Column 2, row 3 is the start of the first entry's line.
        EXPECT_EQ(AttrAt(2, 3), SelectColors(kBuiltInColors)) << "the edited entry keeps its bar";
    });
    Edit("HELLO" + kEnter);
    ASSERT_TRUE(first_->HasComment());
    EXPECT_EQ(first_->Comment(), "HELLO");
    EXPECT_TRUE(Catalog.Modified);
}

TEST_F(CommentTest, EscKeepsTheCommentButCountsAsAChange) {
    // This Esc leaves the editor and drops XX; the one added by Edit closes the list.
    Edit("cXX" + kEsc);
    EXPECT_EQ(first_->Comment(), k80);
    EXPECT_TRUE(Catalog.Modified);
}

TEST_F(CommentTest, AnEmptiedTextRemovesTheComment) {
    // Alt-C empties the text, and Enter on an empty text leaves the entry with no comment at all,
    // not with an empty one.
    Edit("c" + ExtKey(scan::AltC) + kEnter);
    EXPECT_FALSE(first_->HasComment());
}

TEST_F(CommentTest, PgDnAndPgUpEditTheNeighbours) {
    FreeComment(first_);
    FreeComment(second_);
    // PgDn stores the text before it moves on, which is why A is found in first_ at the end.
    Typed("cA" + ExtKey(scan::PgDn));
    Check([&] {
        EXPECT_EQ(AttrAt(2, 4), SelectColors(kBuiltInColors)) << "the bar moved to the second entry";
        EXPECT_EQ(Text(34, 3, 6), " B.TXT");
    });
    Typed("B" + ExtKey(scan::PgDn));  // the last entry: edited again
    Check([&] { EXPECT_EQ(Text(35, 11, 2), "B "); });
    // The editor is on the second entry again with B stored and the cursor in front of it, so C
    // goes in before it. PgUp stores CB, and Enter then keeps A unchanged.
    Edit("C" + ExtKey(scan::PgUp) + kEnter);
    ASSERT_TRUE(first_->HasComment());
    ASSERT_TRUE(second_->HasComment());
    EXPECT_EQ(first_->Comment(), "A");
    EXPECT_EQ(second_->Comment(), "CB") << "the editor starts on the first character";
}

TEST_F(CommentTest, NoRoomForANewComment) {
    FreeComment(first_);
    // A free heap of exactly kCommentBytes is still too little.
    plat::SetMemAvail(plat::kCommentBytes);
    Typed("c");
    Check([&] { EXPECT_NE(Row(23).find("TOO LITTLE MEMORY FOR THIS OPERATION"), std::string::npos); });
    Edit("x");
    EXPECT_FALSE(first_->HasComment());
    // A refused edit does not count as a change, unlike one left with Esc.
    EXPECT_FALSE(Catalog.Modified);
}

TEST_F(CommentTest, BufferKeysCopyAndRemoveComments) {
    // Four key pairs for the same two commands; F1 + 8 is F9, as the function keys' scan codes
    // follow one another.
    struct Keys {
        std::string copy, paste;
    } variants[] = {
        {",", "."}, {"<", ">"}, {ExtKey(scan::F1 + 8), ExtKey(scan::F10)}, {ExtKey(scan::Left), ExtKey(scan::Right)}};
    for (const Keys& k : variants) {
        // Builds the tree again for each pair, since the end of the pass before has removed
        // first_'s comment.
        SetUp();
        FreeComment(second_);
        Edit(k.copy + ExtKey(scan::Down) + k.paste);
        ASSERT_TRUE(second_->HasComment());
        EXPECT_EQ(second_->Comment(), k80);
        EXPECT_EQ(Browse.CommentBuffer.view(), k80);
        EXPECT_TRUE(Catalog.Modified);
        // Both are reset so that the second half shows its own effect: Edit starts on first_,
        // which still has its comment, and pasting the empty buffer there removes it.
        Browse.CommentBuffer.clear();
        Catalog.Modified = false;
        Edit(k.paste);
        EXPECT_FALSE(first_->HasComment()) << "an empty buffer removes the comment";
        EXPECT_TRUE(Catalog.Modified);
        TearDown();
    }
}

TEST_F(CommentTest, NoRoomToPasteIntoAnEntryWithoutComment) {
    FreeComment(second_);
    // Filled directly, so the paste is the only step that needs memory.
    Browse.CommentBuffer = "TEXT";
    plat::SetMemAvail(plat::kCommentBytes);
    Edit(ExtKey(scan::Down) + "." + "x");
    EXPECT_FALSE(second_->HasComment());
    EXPECT_FALSE(Catalog.Modified);
}

}  // namespace
