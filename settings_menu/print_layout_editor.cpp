// The print layout editor: which fields the listing prints, where and how wide, and
// the lines per page, with the resulting print order and an overlap warning.
#include <array>
#include <optional>
#include <string>

#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "settings_menu/settings_screens.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxCol = 46, kLabelCol = 47, kStartCol = 62, kWidthCol = 71;
constexpr int kOrderCol = 62, kOrderRow = 6;
// The rows that are printed fields: every row before Lines/Page.
constexpr std::size_t kFieldRows = RowLinesPerPage;
// One letter for each printed field, in the order of the row indexes, because ShowPrintOrder picks
// them by index.
constexpr const char* kLetters = "FSDCVP";
constexpr const char* kLabels[kPrintRows] = {
    " Filename                    ", " Size                        ", " Date                        ",
    " Comments                    ", " Volume                      ", " Path                        ",
    " Lines/Page                  ",
};
constexpr int kLightRed = 12;

int ScreenRow(int k) { return 9 + k; }
// The array counts from 0, hence the k - 1; the Row constants are such array indexes and need + 1
// when compared with k.
PrintField& Field(PrintLayout& layout, int k) { return layout[static_cast<std::size_t>(k - 1)]; }
bool Selected(const PrintField& f) { return f.Selected == '*'; }

void WriteHelpLines(const ColorSet& colors) {
    ClearMenuLines(colors);
    WriteAt(colors, 1, 23, "<ENTER> selects item    <*> indicates item selected for printing");
    WriteAt(colors, 1, 24, "  <C>lear item         UP/DN arrow moves bar                       <ESC> to end");
}

// A whole number typed into a field: leading blanks, an optional sign, digits and
// nothing else. False for an empty text and for an entry left with Esc.
bool TypedNumber(const std::optional<Str80>& typed, int& value) {
    if (!typed) return false;
    const Str80& text = *typed;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // A sign is accepted so that "-5" is read as the number -5; the callers then refuse it by
    // their range check.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Reached with nothing left to read: an empty text, blanks alone or a bare sign.
    if (i == text.size()) return false;
    int n = 0;
    for (; i < text.size(); ++i) {
        // A blank after the digits is refused too, so "12 " is not a number.
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + (text[i] - '0');  // at most three characters: no overflow
    }
    // The value is written on success alone; after a false result it still holds what the caller
    // put there.
    value = negative ? -n : n;
    return true;
}

// Asks at (1, row) for up to three characters in the menu colours.
// Nothing when the entry was left with Esc.
std::optional<Str80> AskNumber(const ColorSet& colors, int row, std::string_view prompt) {
    WriteAt(colors, 1, row, prompt);
    Str80 text;
    // Leaving with Esc gives no value, while Enter on an empty line gives an empty text.
    // TypedNumber turns both down.
    if (EditLine(colors, text, 3, MenuColors(colors)) == EditEnd::Esc) return std::nullopt;
    return text;
}

}  // namespace

void DrawLayoutRow(PrintLayout& layout, int k, std::uint8_t attr) {
    const PrintField& f = Field(layout, k);
    int y = ScreenRow(k);
    // The label is padded across the row, so writing it first wipes the old star and numbers. A
    // row that is not selected is finished after that.
    plat::WriteDirect(kLabelCol, y, kLabels[k - 1], attr);
    if (!Selected(f)) return;
    plat::WriteDirect(kLabelCol, y, std::string(1, f.Selected), attr);
    // Lines/Page has no start column; its Width holds the number of lines.
    if (k != RowLinesPerPage + 1) plat::WriteDirect(kStartCol, y, std::to_string(f.StartCol), attr);
    plat::WriteDirect(kWidthCol, y, std::to_string(f.Width), attr);
}

void ShowPrintOrder(const ColorSet& colors, const PrintLayout& layout) {
    // The sort works on this list of indexes, so the layout itself keeps its order.
    std::array<std::size_t, kFieldRows> order{RowFilename, RowSize, RowDate, RowComments, RowVolume, RowPath};
    const PrintLayout& p = layout;
    // An exchange sort by start column. With Filename at 20, Size at 1 and Date at 10 as the
    // selected fields, the text becomes "S D F ". Fields that are not selected are sorted along
    // and left out afterwards.
    for (std::size_t a = 0; a + 1 < kFieldRows; ++a)
        for (std::size_t b = a + 1; b < kFieldRows; ++b)
            if (p[order[a]].StartCol > p[order[b]].StartCol) std::swap(order[a], order[b]);
    std::string text;
    for (std::size_t row : order)
        if (Selected(p[row])) {
            text += kLetters[row];
            text += ' ';
        }
    // Six letters with a blank after each fill exactly 12 columns; padding a shorter order to that
    // width wipes the previous one.
    plat::WriteDirect(kOrderCol, kOrderRow, PadRight(text, 12), Attr(Color(colors, WindowBackground), kLightRed));
}

void DrawLayoutBox(const ColorSet& colors, PrintLayout& layout) {
    const char* lines[] = {
        "┌─────── Print Settings ──────┐", "│                             │", "│  Print Order:               │",
        "│                             │", "│ Option     Start-Col  Width │", "├─────────────────────────────┤",
    };
    int y = 4;
    for (const char* line : lines) WriteAttr(kBoxCol, y++, BoxText(line), WindowAttr(colors));
    for (; y <= 17; ++y) WriteAttr(kBoxCol, y, BoxText("│                             │"), WindowAttr(colors));
    WriteAttr(kBoxCol, 18, BoxText("└─────────────────────────────┘"), WindowAttr(colors));
    // The rows come after the frame, which would otherwise blank them.
    for (int k = 1; k <= kPrintRows; ++k) DrawLayoutRow(layout, k, WindowAttr(colors));
    ShowPrintOrder(colors, layout);
}

bool CheckOverlap(const ColorSet& colors, const PrintLayout& layout) {
    const PrintLayout& p = layout;
    bool overlap = false;
    // Two selected fields overlap when one starts inside the columns of the other. A field at 1
    // with width 12 covers 1 to 12, so a start at 12 overlaps and one at 13 does not. Each pair is
    // tried both ways round, so testing the start is enough; a field is not compared with itself,
    // since it begins inside its own range.
    for (std::size_t i = 0; i < kFieldRows; ++i)
        for (std::size_t j = 0; j < kFieldRows; ++j)
            if (i != j && Selected(p[i]) && Selected(p[j]) && p[j].StartCol >= p[i].StartCol &&
                p[j].StartCol < p[i].StartCol + p[i].Width)
                overlap = true;
    if (!overlap) return false;
    ClearMenuLines(colors);
    // This is a warning: the overlapping values stay in the layout until the user edits them
    // again.
    WriteAt(colors, 10, 23, "ERROR:  Two or more fields overlap in current settings");
    plat::Sound(880);
    // The two tones hold the program for 800 milliseconds before the second line appears.
    plat::Delay(150);
    plat::Sound(150);
    plat::Delay(650);
    plat::NoSound();
    WriteAt(colors, 25, 24, "Please REDO ...");
    return true;
}

void EditLayoutRow(const ColorSet& colors, PrintLayout& layout, int k) {
    PrintField& f = Field(layout, k);
    int y = ScreenRow(k);
    ClearMenuLines(colors);
    int n = 0;
    if (k != RowLinesPerPage + 1) {
        std::optional<Str80> text = AskNumber(colors, 23, "Enter new Start-Column: ");
        // The range is checked after the conversion succeeds, so n is not used when the text was
        // no number.
        if (TypedNumber(text, n) && n >= 1 && n <= 255) {
            f.StartCol = static_cast<std::int16_t>(n);
            plat::WriteDirect(kStartCol, y, *text, SelectColors(colors));
        } else {
            // An entry that is empty, out of range or left with Esc sets the start to column 1,
            // whereas a refused size keeps its old value.
            f.StartCol = 1;
        }
    }
    // A size the listing cannot use is refused: the old one stays.
    std::optional<Str80> text = AskNumber(colors, 24, "Enter new size: ");
    if (TypedNumber(text, n) && n >= 1 && n <= 255) {
        f.Width = static_cast<std::int16_t>(n);
        plat::WriteDirect(kWidthCol, y, *text, SelectColors(colors));
    }
    // The help lines go back before the overlap check, because its warning uses the same two lines
    // and has to remain visible.
    WriteHelpLines(colors);
    CheckOverlap(colors, layout);
}

void PrintLayoutEditor(const ColorSet& colors, PrintLayout& layout) {
    DrawLayoutBox(colors, layout);
    int bar = 1;
    WriteHelpLines(colors);
    for (;;) {
        char key = 0;
        // The bar may have been moved one past either end. It is brought back here, 8 to 1 and 0
        // to 7, before it is used to reach a row.
        if (bar > kPrintRows) bar = 1;
        if (bar < 1) bar = kPrintRows;
        // Drawing the row on each pass also replaces typed text with the stored numbers after an
        // edit, and removes the star and numbers after a clear.
        DrawLayoutRow(layout, bar, SelectColors(colors));

        key = UpCaseChar(GetKey());
        if (key == 0 && plat::KeyPressed()) {
            // The row gets its plain colours back before the bar moves; the next pass highlights
            // the new row.
            DrawLayoutRow(layout, bar, WindowAttr(colors));
            key = UpCaseChar(plat::ReadKey());
            if (key == static_cast<char>(plat::scan::Down)) ++bar;
            if (key == static_cast<char>(plat::scan::Up)) --bar;
            continue;  // other extended keys do nothing
        }
        if (key == 13) {
            // The field is selected before it is edited, so that the overlap check counts it.
            Field(layout, bar).Selected = '*';
            plat::WriteDirect(kLabelCol, ScreenRow(bar), "*", SelectColors(colors));
            EditLayoutRow(colors, layout, bar);
            // A new start column can change the order, so it is shown again after the edit.
            ShowPrintOrder(colors, layout);
        } else if (key == 'C') {
            // Lines/Page is not a printed field and cannot be cleared. For the others the mark
            // alone is removed, and start and width keep their values.
            if (bar <= static_cast<int>(kFieldRows)) {
                Field(layout, bar).Selected = ' ';
                ShowPrintOrder(colors, layout);
            }
        } else if (key == key::Esc) {
            return;
        }
    }
}
