/*
 * Runs EditLine on scripted keys and compares the returned text, the way the edit ended and where
 * the cursor was left. Keys queued with Keys() are waiting when the field opens and count as
 * type-ahead, while those given to Typed(), PushBurst() or PushPaste() reach the field as input.
 * Input has to be queued before EditLine is called, and it has to hold an ending key, because
 * EditLine loops until it reads one. The later tests read the drawn cells and their attributes
 * back from the screen.
 */
#include "ui/line_editor.h"

#include <string>

#include "platform/terminal/video.h"
#include "tests/support/screen_test.h"

namespace {

using plat::ExtKey;
namespace scan = plat::scan;

// Key scripts are std::string values joined with +, because an extended key begins with a zero
// byte that would end a C string.
const std::string kLeft = ExtKey(scan::Left), kRight = ExtKey(scan::Right);
const std::string kUp = ExtKey(scan::Up), kDown = ExtKey(scan::Down);
const std::string kHome = ExtKey(scan::Home), kEnd = ExtKey(scan::End);
const std::string kDel = ExtKey(scan::Del), kAltC = ExtKey(scan::AltC);
const std::string kBs = "\b", kEnter = "\r";

// The field's origin on the screen. kRow is a screen row here, not the 40-character row length
// that has the same name in the editor.
constexpr int kCol = 10, kRow = 5;

// Run leaves the ending in end_ and the cursor where the last key was read: EditLine does not
// redraw after the ending key, so Cursor() shows the position of the last Draw.
class LineEditorTest : public ScreenTest {
protected:
    // Runs one edit at column 10, row 5 with the keys typed one at a time.
    Str80 Run(std::string_view start, int maxLen, const std::string& keys, std::uint8_t attr = 0x07) {
        // The keys go behind whatever is queued already, so a test can put type-ahead or a paste
        // in front of them.
        Typed(keys);
        // EditLine takes the field's origin from the cursor, so this must come before the call.
        plat::GotoXY(kCol, kRow);
        Str80 text = start;
        end_ = EditLine(kBuiltInColors, text, maxLen, attr);
        return text;
    }
    EditEnd end_ = EditEnd::Enter;
    // Cursor as (column in the field, row in the field).
    std::pair<int, int> Cursor() const { return {plat::CursorCol() - kCol, plat::CursorRow() - kRow}; }
};

std::string Rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }
// Neighbouring letters differ, so text shifted by one place cannot compare equal. After Z it
// starts again: 40 characters end in N.
std::string Alphabet(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

// One key script with what it must leave behind; keys has to finish with a key that ends the edit.
struct Case {
    const char* what;
    std::string start;
    int maxLen;
    std::string keys;
    std::string text;  // result
    EditEnd end;
    int col, row;  // cursor in the field when the ending key was read
};

TEST_F(LineEditorTest, KeyScripts) {
    // a80 begins with a40, so a80.substr(40, 39) is the second row without its last character.
    const std::string a40 = Alphabet(40), a80 = Alphabet(80);
    // A maxLen of 90 gives the two-row field, which still holds no more than 80 characters.
    // Rebuild explains the less obvious results. Down in a 12-character field pads the first row
    // to 40 before the text is cut to 12, so "AB" gains 10 blanks, and the cursor returns to row
    // 0. With 39 characters, End puts the cursor in column 39; the X typed there moves it to
    // column 40, which becomes column 0 of row 1.
    const Case cases[] = {
        {"insert at start", "ABC", 12, "X" + kEnter, "XABC", EditEnd::Enter, 1, 0},
        {"full field pushes out", "ABC", 3, "X" + kEnter, "XAB", EditEnd::Enter, 1, 0},
        {"full field last cell", "ABC", 3, kRight + kRight + "Y" + kEnter, "ABY", EditEnd::Enter, 2, 0},
        {"typing past the end fills blanks", "", 12, kRight + kRight + "X" + kEnter, "  X", EditEnd::Enter, 3, 0},
        {"end after last non-blank", "ABC   ", 12, kEnd + kEnter, "ABC   ", EditEnd::Enter, 3, 0},
        {"end on blanks", "   ", 12, kRight + kEnd + kEnter, "   ", EditEnd::Enter, 0, 0},
        {"end on full single row", a40, 40, kEnd + kEnter, a40, EditEnd::Enter, 39, 0},
        {"end on full comment", a80, 90, kEnd + kEnter, a80, EditEnd::Enter, 39, 1},
        {"end in second row", a40 + "XY", 90, kEnd + kEnter, a40 + "XY", EditEnd::Enter, 2, 1},
        {"typing at column 40 wraps", Rep('a', 39), 90, kEnd + "X" + kEnter, Rep('a', 39) + "X", EditEnd::Enter, 0, 1},
        {"left at start of row 2", a40 + "Z", 90, kDown + kLeft + kEnter, a40 + "Z", EditEnd::Enter, 39, 0},
        {"insert pushes to row 2", a40 + "xyz", 90, "#" + kEnter, "#" + a40 + "xyz", EditEnd::Enter, 1, 0},
        {"del pulls row 2 up", a40 + "xyz", 90, kDel + kEnter, a40.substr(1) + "xyz", EditEnd::Enter, 0, 0},
        {"del on row 2", a40 + "xyz", 90, kDown + kDel + kEnter, a40 + "yz", EditEnd::Enter, 0, 1},
        {"backspace joins rows", a40 + "xyz", 90, kDown + kBs + kEnter, a40.substr(0, 39) + "xyz", EditEnd::Enter, 39,
         0},
        {"backspace on row 2", a40 + "xyz", 90, kDown + kRight + kBs + kEnter, a40 + "yz", EditEnd::Enter, 0, 1},
        {"backspace deletes before cursor", "ABC", 12, kRight + kRight + kBs + kEnter, "AC", EditEnd::Enter, 1, 0},
        {"backspace at start of one char", "A", 12, kBs + kEnter, "", EditEnd::Enter, 0, 0},
        {"backspace at start of longer text", "AB", 12, kBs + kEnter, "AB", EditEnd::Enter, 0, 0},
        {"esc abandons", "ABC", 12, "XYZ\x1b", "ABC", EditEnd::Esc, 3, 0},
        {"pgup ends", "ABC", 12, "X" + ExtKey(scan::PgUp), "XABC", EditEnd::PgUp, 1, 0},
        {"pgdn ends", "ABC", 12, ExtKey(scan::PgDn), "ABC", EditEnd::PgDn, 0, 0},
        {"ctrl+a ends as pgup", "ABC", 12, "\x01", "ABC", EditEnd::PgUp, 0, 0},
        {"ctrl+b ends as pgdn", "ABC", 12, "\x02", "ABC", EditEnd::PgDn, 0, 0},
        {"alt+c clears, editing goes on", "ABC", 12, kRight + kAltC + "Q" + kEnter, "Q", EditEnd::Enter, 1, 0},
        {"down in single row fills to maxLen", "AB", 12, kDown + kEnter, "AB" + Rep(' ', 10), EditEnd::Enter, 0, 0},
        {"home", a40 + "xy", 90, kEnd + kHome + kEnter, a40 + "xy", EditEnd::Enter, 0, 0},
        {"up goes to row 1", a40 + "xy", 90, kEnd + kUp + kEnter, a40 + "xy", EditEnd::Enter, 2, 0},
        {"left stops at start", "AB", 12, kLeft + kLeft + "Z" + kEnter, "ZAB", EditEnd::Enter, 1, 0},
        {"right stops at last cell", "", 3, kRight + kRight + kRight + kRight + kEnter, "   ", EditEnd::Enter, 2, 0},
        {"control characters and 127 ignored", "", 12, "\t\x7f\x1f" + kEnter, "", EditEnd::Enter, 0, 0},
        {"every CP437 character from 128 inserted", "", 12, "caf\x82 \x9a\xab\x80\xa0\xff" + kEnter,
         "caf\x82 \x9a\xab\x80\xa0\xff", EditEnd::Enter, 10, 0},
        {"unknown extended key ignored", "AB", 12, ExtKey(scan::F1) + kEnter, "AB", EditEnd::Enter, 0, 0},
        {"full comment loses its end", a80, 90, "#" + kEnter, "#" + a80.substr(0, 79), EditEnd::Enter, 1, 0},
        {"full row 2 loses its end", a80, 90, kDown + "#" + kEnter, a40 + "#" + a80.substr(40, 39), EditEnd::Enter, 1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Str80 got = Run(c.start, c.maxLen, c.keys);
        // Compared with trailing blanks included, since moving the cursor past the text pads it.
        EXPECT_EQ(got.str(), c.text);
        EXPECT_EQ(end_, c.end);
        EXPECT_EQ(Cursor(), std::make_pair(c.col, c.row));
        // Nothing left over means that the edit did not end before the last key of the script.
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_FALSE(plat::CursorVisible());
    }
}

// The first read of a field drops the waiting keys. Enter comes through Typed, so it is not
// dropped with them and can end the edit.
TEST_F(LineEditorTest, TypeAheadIsDiscarded) {
    Keys("XYZ");  // already waiting when the edit starts
    Typed(kEnter);
    plat::GotoXY(kCol, kRow);
    Str80 text = "AB";
    EXPECT_EQ(EditLine(kBuiltInColors, text, 12, 0x07), EditEnd::Enter);
    EXPECT_EQ(text, "AB");
}

// Keys that arrive together while the field waits are all the field's; those after
// the key that ends it are left for whatever waits next.
TEST_F(LineEditorTest, KeysArrivingTogetherAreAllTyped) {
    Keys("XYZ");  // came with the key that opened the field: type-ahead
    // By the time this burst is read the dropping is over, so all three of its characters are kept
    // although they arrive together.
    console_->PushBurst("d:\\");
    console_->PushBurst("sub" + kEnter + "qq");
    plat::GotoXY(kCol, kRow);
    Str80 text;
    EXPECT_EQ(EditLine(kBuiltInColors, text, 12, 0x07), EditEnd::Enter);
    EXPECT_EQ(text, "d:\\sub");
    // Enter ends the edit in the middle of the burst, and the two q's behind it stay unread.
    EXPECT_EQ(KeysLeft(), 2u);
}

// Typed keys differ from a paste here. After "ABC" the cursor is held on the last cell, so D, E
// and F each take that cell and push out the character in it, which gives "ABF".
TEST_F(LineEditorTest, TypingAtAFullFieldStillPushesOut) {
    console_->PushBurst("ABCDEF" + kEnter);
    plat::GotoXY(kCol, kRow);
    Str80 text;
    EditLine(kBuiltInColors, text, 3, 0x07);
    EXPECT_EQ(text, "ABF");
}

// Pasted characters are inserted until the last cell is taken, and the rest is dropped. A pasted
// Enter or Esc does not end the edit, so Run adds a typed Enter behind the paste.
TEST_F(LineEditorTest, PasteIsTypedInWhole) {
    struct PasteCase {
        const char* what;
        std::string start;
        int maxLen;
        std::string before;  // typed keys before the paste
        std::string paste, text;
        int col, row;
    };
    const std::string a50 = Alphabet(50);
    // With "XY" in a field of 5, the paste "abcdef" gets three characters in before the field is
    // full: "abcXY", cursor at 3. The control-character string is given its length, 7, to keep the
    // final zero byte, and its literal is split so that the c is not read as part of the hex
    // escape.
    const PasteCase cases[] = {
        {"into an empty field", "", 40, "", "hello world", "hello world", 11, 0},
        {"at the cursor", "AB", 12, kRight, "xyz", "AxyzB", 4, 0},
        {"flows to the second row", "", 90, "", a50, a50, 10, 1},
        {"a paste stops where the field is full", "", 5, "", "abcdefgh", "abcde", 4, 0},
        {"a long path in the path prompt", "", 12, "", "D:\\SOME\\PATH\\DEEPER\\MORE", "D:\\SOME\\PATH", 11, 0},
        {"a paste pushes nothing out", "XY", 5, "", "abcdef", "abcXY", 3, 0},
        {"a paste fills both rows of a comment", "", 90, "", Alphabet(85), Alphabet(80), 39, 1},
        {"no control character acts", "", 12, "",
         std::string("a\rb\x1b"
                     "c\x01\0",
                     7),
         "abc", 3, 0},
    };
    for (const PasteCase& c : cases) {
        // While dropping these, the field may come upon the paste; it then returns the first
        // pasted character instead of dropping it.
        Keys("zz");  // type-ahead: dropped, as ever
        Typed(c.before);
        console_->PushPaste(c.paste);
        Str80 text = Run(c.start, c.maxLen, kEnter);
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(end_, EditEnd::Enter) << c.what;
        EXPECT_EQ(Cursor(), std::make_pair(c.col, c.row)) << c.what;
        EXPECT_EQ(KeysLeft(), 0u) << c.what;
    }
}

// Draw writes one blank behind the text, enough to wipe the cell that a deletion frees. Alt+C has
// to blank the whole field itself.
TEST_F(LineEditorTest, SingleRowDrawsInItsAttr) {
    Run("ABCDEF", 12, kDel + kEnter, 0x1E);
    EXPECT_EQ(Text(kCol, kRow, 7), "BCDEF  ");  // the freed cell is wiped
    EXPECT_EQ(AttrAt(kCol, kRow), 0x1E);
    // Column 5 is the wiped cell behind "BCDEF", so the blank carries the field's colours too.
    EXPECT_EQ(AttrAt(kCol + 5, kRow), 0x1E);

    // Sixteen z's reach past the 12-character field, so the thirteenth must survive.
    plat::WriteDirect(kCol, kRow, "zzzzzzzzzzzzzzzz", 0x07);
    Run("ABC", 12, kAltC + kEnter);
    EXPECT_EQ(Text(kCol, kRow, 13), Rep(' ', 12) + "z") << "Alt+C blanks exactly MaxLen cells";
}

// The attr passed in is not used for two rows. Flipping bit 3 of the text colour switches its
// intensity.
TEST_F(LineEditorTest, TwoRowsDrawInWindowColoursWithIntensityFlipped) {
    Run(Alphabet(40) + "xyz", 90, kEnter);
    const std::uint8_t attr = Attr(Color(kBuiltInColors, WindowBackground), Color(kBuiltInColors, WindowText) ^ 8);
    // Each row is drawn with a blank behind it, so a full row of 40 covers 41 cells.
    EXPECT_EQ(Text(kCol, kRow, 41), Alphabet(40) + " ");
    EXPECT_EQ(Text(kCol, kRow + 1, 4), "xyz ");
    EXPECT_EQ(AttrAt(kCol, kRow), attr);
    EXPECT_EQ(AttrAt(kCol + 3, kRow + 1), attr);
}

TEST_F(LineEditorTest, AltCInTwoRowsClearsTheCommentArea) {
    // Clearing starts one column left of the origin: with the field at column 35 it covers columns
    // 34 to 74, the 41 cells filled here.
    plat::WriteDirect(34, 11, Rep('x', 41), 0x07);
    plat::WriteDirect(34, 12, Rep('x', 41), 0x07);
    Typed(kAltC + kEnter);
    plat::GotoXY(35, 11);
    Str80 text = "some comment";
    EditLine(kBuiltInColors, text, 90, 0x07);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Text(34, 11, 41), Rep(' ', 41));
    EXPECT_EQ(Text(34, 12, 41), Rep(' ', 41));
    // The high four bits of an attribute are the background. Column 74 is the last one cleared,
    // and the redraw after Alt+C does not reach it.
    EXPECT_EQ(AttrAt(74, 12) >> 4, Color(kBuiltInColors, WindowBackground));
}

}  // namespace
