/*
 * Draws the title screen on black, the name in large box letters above a four-line notice, and
 * returns once a key is waiting. Letters are laid out from left to right by their own widths.
 */
#include "app/dexlo.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "ui/box_text.h"

namespace {

constexpr int kTitleRow = 3, kTitleCol = 25, kLetterRows = 5, kLetterGap = 2;
constexpr std::uint8_t kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kYellow = 14, kWhite = 15;

// All rows of a letter need the same width, since only the first is measured; the trailing blanks
// see to that.
struct Letter {
    const char* rows[kLetterRows];
    std::uint8_t attr;  // on black
};

// The name in double-line box characters.
const Letter kName[] = {
    {{"╔═══╗ ", "║   ╚╗", "║    ║", "║   ╔╝", "╚═══╝ "}, kLightRed},
    {{"╔════", "║    ", "╠═══ ", "║    ", "╚════"}, kLightCyan},
    {{"═╗   ╔═", " ╚╗ ╔╝ ", "  ╠═╣  ", " ╔╝ ╚╗ ", "═╝   ╚═"}, kLightGreen},
    {{"║    ", "║    ", "║    ", "║    ", "╚════"}, kLightRed},
    {{"╔════╗", "║    ║", "║    ║", "║    ║", "╚════╝"}, kLightCyan},
};

const char* const kNotice[] = {
    "Notice: Dexlo catalogs your disks: labels, free space, every directory and",
    "        file with size and date, and the members of the archives on them.",
    "        Browse the catalog, comment entries, search, sort and print listings.",
    "        Disks are only read, except for a new label you agree to write.",
};

}  // namespace

void ShowTitleScreen() {
    // Set before the clear so that the window is filled with black.
    plat::TextBackground(0);
    plat::ClearWindow();
    int col = kTitleCol;
    for (const Letter& letter : kName) {
        for (int r = 0; r < kLetterRows; ++r)
            plat::WriteDirect(col, kTitleRow + r, BoxText(letter.rows[r]), letter.attr);
        // Measured after BoxText, which gives one byte per cell: "╔═══╗ " counts 6 there but 16
        // bytes in UTF-8.
        col += static_cast<int>(BoxText(letter.rows[0]).size()) + kLetterGap;
    }
    int row = 17;
    for (const char* line : kNotice) plat::WriteDirect(3, row++, line, kLightGreen);
    // Has to follow the loop, as it recolours the first word of the green line already drawn.
    plat::WriteDirect(3, 17, "Notice:", kYellow);
    plat::WriteDirect(25, 24, "Press any key to continue", kWhite);
    // The key stays in the buffer; the next GetKey throws it away.
    plat::WaitKeyAvailable();
}
