// The Print Catalog box of the View screen: print the list being browsed to the
// printer or to a listing file, or enter the printer set-up string.
#include <array>

#include "catalog/entry_list.h"
#include "platform/terminal/video.h"
#include "print/print.h"
#include "print_box/print_box.h"
#include "print_box/printer_output.h"
#include "settings/defaults.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxWidth = 31;
constexpr int kBoxRows = 7;
constexpr std::size_t kSetupMax = SetupString::capacity;

// The sixth row leaves blank the cells 2 to 9, where DrawBox then writes the eight characters of
// CAUTION! in their own colours.
constexpr std::array<const char*, kBoxRows> kBoxRowTexts = {
    "┌─────── Print Catalog ───────┐", "│ <Y>es - to printer          │", "│ <N>o  - abort printing      │",
    "│ <D>isk- to ASCII disk file  │", "│                             │", "│          Is printer ready?  │",
    "└─────────────────────────────┘",
};

// An error flagged by the last entry empties the set-up string here, when the box next opens. The
// flag itself stays set, so <ERROR> comes back at each opening until EnterSetupString clears it.
void ShowSetupPrompt(const ColorSet& colors, PrintStateRecord& printing) {
    ClearMenuLines(colors);
    WriteAt(colors, 1, 24, "Printer Set Up String      (enter \"*\" to change ... ) ");
    WriteAt(colors, 65, 24, "<ESC> to abort");
    if (printing.SetupError) {
        printing.PrinterSetup.clear();
        WriteAt(colors, 1, 23, "<ERROR>");
        return;
    }
    std::string codes = SetupCodesText(printing.PrinterSetup.view());
    if (codes.empty())
        WriteAt(colors, 1, 23, "<NONE>");
    else
        WriteAttr(1, 23, codes, MenuColors(colors));
}

void DrawBox(const ColorSet& colors, int col, int row) {
    plat::TextColor(Color(colors, WindowText));
    int y = row;
    for (const char* text : kBoxRowTexts) WriteAttr(col, y++, BoxText(text), WindowAttr(colors));
    // Blinking light red on the window background.
    plat::WriteDirect(col + 2, row + 5, "CAUTION!",
                      static_cast<std::uint8_t>(Attr(Color(colors, WindowBackground), 12) | 0x80));
}

char ReadChoice(const ColorSet& colors) {
    char key = 0;
    for (;;) {
        key = UpCaseChar(GetKey());
        if (key == key::Esc || key == '*' || key == 'D' || key == 'N' || key == 'Y') break;
    }
    plat::TextColor(Color(colors, WindowText));
    return key;
}

void ShowPrinting(const ColorSet& colors, PrintStateRecord& printing, int col, int row) {
    plat::WriteDirect(col + 1, row + 4, "        Printing...       ",
                      static_cast<std::uint8_t>(WindowAttr(colors) | 0x80));
    plat::WriteDirect(col + 1, row + 5, std::string(26, ' '), static_cast<std::uint8_t>(WindowAttr(colors) | 0x80));
    if (printing.ListingToFile)
        plat::WriteDirect(col + 1, row + 5, "        " + printing.ListingFileName.str(), WindowAttr(colors));
}

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string SetupCodesText(std::string_view setup) {
    std::string text;
    // The cast keeps codes above 127 from coming out negative. Escape and "E" give "27 69 "; an
    // empty string gives empty text, which ShowSetupPrompt shows as <NONE>.
    for (char c : setup) text += std::to_string(static_cast<unsigned char>(c)) + " ";
    return text;
}

// Builds the bytes in a separate string and stores them at the end, at most 20; what follows the
// twentieth is ignored. A bad code adds no byte but the scan goes on: "#27 #300 B" gives Escape
// and "B" with SetupError set. The flag is set here but not cleared, so the caller clears it
// first.
void TranslateSetupString(PrintStateRecord& printing, std::string_view text) {
    SetupString out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < kSetupMax) {
        char c = text[i];
        if (c == '~') {
            if (i + 1 < text.size()) out += text[i + 1];
            i += 2;
        } else if (c == '#') {
            // The number runs to the next blank or "+", so "#2x" is one bad code and not a 2
            // followed by "x". Its first ten characters count, and the rest is still skipped:
            // "#00000000027" gives 2.
            std::size_t end = text.find_first_of(" +", i + 1);
            if (end == std::string_view::npos) end = text.size();
            std::string_view number = text.substr(i + 1, end - i - 1).substr(0, 10);
            int value = 0;
            bool valid = IsDigits(number);
            for (char d : number) {
                if (!valid) break;
                value = value * 10 + (d - '0');
                // Checked after each digit, so value stays below 2560 and cannot overflow: 300
                // goes 3, 30, 300 and fails.
                if (value > 255) valid = false;
            }
            if (valid)
                out += static_cast<char>(value);
            else
                printing.SetupError = true;
            i = end;
        } else {
            if (c != ' ' && c != '+') out += c;
            ++i;
        }
    }
    printing.PrinterSetup = out;
}

void EnterSetupString(const ColorSet& colors, PrintStateRecord& printing) {
    WriteAt(colors, 1, 23, "");
    WriteAt(colors, 1, 23, "Enter set-up string to be sent to printer");
    WriteAt(colors, 1, 24, "");
    // Cleared before the editing, so even Esc takes away the <ERROR> mark; the string was emptied
    // already when the box opened.
    printing.SetupError = false;
    plat::GotoXY(1, 24);
    Str80 text;
    // Esc leaves the set-up string as it was.
    if (EditLine(colors, text, 40, MenuColors(colors)) == EditEnd::Esc) return;
    TranslateSetupString(printing, text.view());
}

// Takes what follows the last backslash and cuts it at its first dot: "A.B.C" gives "A.LST". A
// drive without a backslash stays, so "C:DISKS.CAT" gives "C:DISKS.LST".
Str80 DefaultListingName(std::string_view catalogName) {
    std::size_t slash = catalogName.rfind('\\');
    std::string_view rest = slash == std::string_view::npos ? catalogName : catalogName.substr(slash + 1);
    std::size_t dot = rest.find('.');
    std::string name(rest.substr(0, dot));
    return Str80(name + ".LST");
}

Str80 ComposeListingName(std::string_view typed) {
    std::string name;
    std::size_t i = 0;
    bool endedAtDot = false;
    while (i < typed.size()) {
        char c = typed[i++];
        if (c == '.') {
            endedAtDot = true;
            break;
        }
        // Added before the test, so the character that ends the name stays in it: "my file" stops
        // at the blank and becomes "MY .LST".
        name += c;
        auto u = static_cast<unsigned char>(c);
        if (u < '!' || u > 'z') break;
    }
    if (endedAtDot)
        name += "." + std::string(typed.substr(i));
    else
        name += ".LST";
    return UpperCase(name);
}

void AskListingFileName(const ColorSet& colors, PrintStateRecord& printing, int col, int row) {
    Str80 fallback = DefaultListingName(printing.CatalogName.view());
    printing.ListingFileName.clear();
    WriteAttr(col + 1, row, std::string(29, ' '), WindowAttr(colors));
    WriteAttr(col + 1, row + 1, std::string(29, ' '), WindowAttr(colors));
    WriteAttr(col + 4, row + 1, "  <ENTER> = " + fallback.str(), WindowAttr(colors));
    WriteAttr(col + 1, row, "    file -> ", WindowAttr(colors));
    plat::GotoXY(col + 13, row);
    Str80 typed;
    const bool escaped = EditLine(colors, typed, 12, WindowAttr(colors)) == EditEnd::Esc;
    // This is how PrintCommand learns of the Esc: it reads the flag back to decide whether to
    // print.
    if (escaped) printing.ListingToFile = false;
    printing.ListingFileName = ComposeListingName(typed.view());
    // Esc, an empty entry or one that starts with a blank or control character falls back to the
    // proposed name. The flag also decides whether PrintListing creates the file with CreateOwn or
    // Create.
    printing.ListingNameProposed = escaped || typed.empty() || static_cast<unsigned char>(typed[0]) < '!';
    if (printing.ListingNameProposed) printing.ListingFileName = fallback;
}

// Runs one choice from box to cleared box. The result says that a listing was started, and stays
// true when it is stopped midway; "*" only changes the set-up string and returns false, so
// printing takes another call.
bool PrintCommand(const ColorSet& colors, PrintStateRecord& printing, EntryList& list, int col, int row,
                  std::string_view catalogName, PrintLayout& layout) {
    printing.CatalogName = catalogName;
    printing.Layout = &layout;
    printing.ListingToFile = false;
    ShowSetupPrompt(colors, printing);
    DrawBox(colors, col, row);
    const char key = ReadChoice(colors);
    bool print = key == 'Y';
    if (key == 'D') {
        printing.ListingToFile = true;
        AskListingFileName(colors, printing, col, row + 4);
        print = printing.ListingToFile;
    } else if (key == '*') {
        EnterSetupString(colors, printing);
    }
    if (print) {
        ShowPrinting(colors, printing, col, row);
        PrintListing(colors, printing, list);
    }
    ClearArea(colors, col, row, col + kBoxWidth - 1, row + kBoxRows - 1, ScreenBackground);
    return print;
}
