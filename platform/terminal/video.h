// The PC colour text screen: an 80 x 25 video buffer of (character, attribute) cells,
// a text window, a cursor and a current text attribute. Everything is CP437 bytes;
// the back end (platform/terminal/console.h) turns it into terminal output.
//
// Columns and rows count from 1. Positioned writes address the whole screen and do
// not move the cursor; sequential writes, GotoXY and WhereX/WhereY work inside the
// text window, as the screen library of a DOS program does.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
};

// --- Direct video writes -------------------------------------------------------
// Writes s at column x, row y with attribute attr; clipped at column 80 (no wrap).
void WriteDirect(int x, int y, std::string_view s, std::uint8_t attr);
Cell ReadCell(int x, int y);  // for tests and for save/restore helpers

// --- Text window, cursor and attribute -----------------------------------------
void SetWindow(int x1, int y1, int x2, int y2);  // ignored when not inside the screen
void ClearWindow();                              // blanks in TextAttr, cursor to 1,1
void ClearToEol();                               // from the cursor to the window's right edge
void GotoXY(int x, int y);                       // relative to the window; outside: ignored
int WhereX();                                    // relative to the window
int WhereY();
void WriteText(std::string_view s);  // sequential write in TextAttr, wraps/scrolls in window

std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attr);
void TextColor(int c);       // 0-15 foreground; 16 or more sets the blink bit
void TextBackground(int c);  // low three bits of c

std::uint8_t AttrAtCursor();  // attribute of the cell under the cursor (absolute position)

// Cursor shape as the BIOS keeps it: start and end scan lines; start bit 20h hides it.
void SetCursorType(std::uint8_t start, std::uint8_t end);
void GetCursorType(std::uint8_t& start, std::uint8_t& end);
bool CursorVisible();
// Absolute cursor position (1-based, whole screen).
int CursorCol();
int CursorRow();

// --- Saved rectangles ----------------------------------------------------------
struct SavedRect {
    int x1 = 1, y1 = 1, x2 = 0, y2 = 0;
    std::vector<Cell> cells;
};
SavedRect SaveRect(int x1, int y1, int x2, int y2);
void RestoreRect(const SavedRect& r);

// --- Sound and time ------------------------------------------------------------
void Sound(int hz);  // a tone sequence gives one terminal bell
void NoSound();
void Delay(int ms);  // sleeps on the console's clock (flushing the screen first)

// Brings the terminal up to date now (used before long work and by the key wait).
void FlushScreen();
// The call long work makes often (for each entry, line or block): brings the
// terminal up to date when the screen changed and 50 ms have passed since the last
// flush, so that what the work shows is at most that late. Cheap when nothing changed.
void Pump();
// For work that calls it once an entry: Pump and a pending signal acted on, every so
// many calls, so that the clock behind a flush is asked only now and then.
void PumpNowAndThen();

// Resets the whole video state (buffer, window, cursor, attribute): used at start-up
// and by tests between cases.
void ResetVideo();

}  // namespace plat
