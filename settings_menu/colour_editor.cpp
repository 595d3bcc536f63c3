// The colour editor: a palette of the 16 text colours, a pointer under the colour of
// the item being set, and the preview box; each change is stored at once.
#include <string>

#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "settings_menu/settings_screens.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

namespace {

// The position in this table is the item number and also the index into ColorSet, so the order
// must follow ColorSet: entry 0 names colors[ScreenBackground].
constexpr const char* kItemNames[kColorItems] = {
    "Screen background", "Screen text",     "Window background", "Window text",     "Select background",
    "Select text",       "Menu background", "Menu text",         "Menu highlights",
};

constexpr std::uint8_t kWhiteOnBlack = 0x0F;
constexpr int kPaletteCol = 24, kPaletteRow = 20, kPointerRow = 21;

void DrawPalette() {
    for (int c = 0; c < 16; ++c) {
        int x = kPaletteCol + 3 * c;
        // Colours 0 to 7 show as the background of blanks; 8 to 15 show as solid blocks in the
        // foreground, so no bright background is needed.
        if (c < 8)
            plat::WriteDirect(x, kPaletteRow, "   ", Attr(c, 0));
        else
            plat::WriteDirect(x, kPaletteRow, BoxText("███"), Attr(0, c));
    }
}

// "Set: " and the item's name, then a pointer whose corner stands under colour v.
void DrawPointer(std::size_t item, int v) {
    std::string line = "Set: " + PadRight(kItemNames[item], 19).str();
    // "Set: " and the padded name make 24 characters; cutting to 23 lets the pointer begin in
    // column 24, where the palette begins.
    line.resize(kPaletteCol - 1);
    // Each step left of the pointer is three cells, the width of a swatch. Colour 2 gives six
    // cells and then two more, so the corner lands in column 31, the middle of swatch 30 to 32. A
    // value outside 0 to 15 gets no pointer.
    if (v >= 0 && v <= 15) {
        for (int i = 0; i < v; ++i) line += BoxText("───");
        line += BoxText("─┘");
    }
    // Filling up to the screen width wipes the tail of a longer pointer drawn for the previous
    // colour.
    line.resize(plat::kScreenCols, ' ');
    plat::WriteDirect(1, kPointerRow, line, kWhiteOnBlack);
}

// The second modulo brings a negative remainder back into range: -20 and step 1 give -19, then -3,
// then 13.
int NextColour(int v, int step) { return ((v + step) % 16 + 16) % 16; }

}  // namespace

void ShowColourPreview(const ColorSet& colors, int col, int row) {
    std::uint8_t a = ScreenColors(colors);
    plat::WriteDirect(col, row, BoxText("┌───── Screen Colors ──────┐"), a);
    for (int r = row + 1; r <= row + 10; ++r) plat::WriteDirect(col, r, BoxText("│                          │"), a);
    plat::WriteDirect(col, row + 11, BoxText("└──────────────────────────┘"), a);

    a = WindowAttr(colors);
    // The inner box is written over the outer one, and the item bars over both, so this order must
    // stay.
    plat::WriteDirect(col + 3, row + 2, BoxText("┌────────────────────┐"), a);
    plat::WriteDirect(col + 3, row + 3, BoxText("│                    │"), a);
    plat::WriteDirect(col + 3, row + 4, BoxText("│    Window Items    │"), a);
    for (int r = row + 5; r <= row + 7; ++r) plat::WriteDirect(col + 3, r, BoxText("│                    │"), a);
    plat::WriteDirect(col + 3, row + 8, BoxText("└────────────────────┘"), a);

    plat::WriteDirect(col + 4, row + 6, "   Selected Items   ", SelectColors(colors));
    plat::WriteDirect(col + 1, row + 10, "        Menu Items        ", MenuColors(colors));
    std::uint8_t high = Attr(Color(colors, MenuBackground), Color(colors, MenuHighlights));
    plat::WriteDirect(col + 9, row + 10, "M", high);
    plat::WriteDirect(col + 14, row + 10, "I", high);
}

void ColourEditor(ColorSet& colors) {
    WriteAt(colors, 1, 23, "");
    WriteAt(colors, 15, 23, "use arrows to select feature/color");
    WriteAt(colors, 1, 24, "");
    WriteAt(colors, 65, 24, "<ESC> to exit");
    DrawPalette();

    std::size_t item = ScreenBackground;
    char key = 0;
    do {
        // Preview and pointer are redrawn on each pass, so a change shows before the next key is
        // awaited.
        int v = colors[item];
        ShowColourPreview(colors, 9, 7);
        DrawPointer(item, v);

        key = GetKey();
        // A special key arrives as 0 and then a second code; asking KeyPressed first keeps a lone
        // 0 from waiting for another key.
        if (key == 0 && plat::KeyPressed()) key = plat::ReadKey();
        // Plain characters and second codes are compared alike: M, K, H and P act
        // like the arrows whose scan codes they share.
        switch (static_cast<unsigned char>(key)) {
            case ' ':
            case plat::scan::Right: colors[item] = static_cast<std::int16_t>(NextColour(v, 1)); break;
            case 8:
            // A step of 15 is one step back modulo 16: 0 becomes 15, and 3 becomes 2.
            case plat::scan::Left: colors[item] = static_cast<std::int16_t>(NextColour(v, 15)); break;
            // The item is unsigned, so the count is added before 1 is taken away; item 0 then goes
            // to the last item.
            case plat::scan::Up: item = (item + kColorItems - 1) % kColorItems; break;
            case plat::scan::Down: item = (item + 1) % kColorItems; break;
            default: break;
        }
    } while (key != key::Esc);

    // Black is set first because clearing to the end of the line fills it with the current
    // background.
    plat::TextBackground(0);
    for (int r : {kPaletteRow, kPointerRow}) {
        plat::GotoXY(1, r);
        plat::ClearToEol();
    }
}
