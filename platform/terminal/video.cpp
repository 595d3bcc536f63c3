/*
 * Draws the program's text screen in memory: the writing calls change only character and attribute
 * cells, the cursor and the current attribute, and mark the buffer dirty. The terminal shows the
 * result when FlushScreen hands the whole buffer to the current console, called directly before a
 * wait or through Pump, which skips a clean buffer and spaces its flushes. All calls share one
 * state object. Positions count from 1, and the cursor is stored in screen coordinates while
 * GotoXY, WhereX and WhereY work relative to the window.
 */
#include "platform/terminal/video.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/terminal/console.h"
#include "platform/terminal/signals.h"

namespace plat {
namespace {

struct VideoState {
    Cell cells[kScreenRows * kScreenCols];
    int winX1 = 1, winY1 = 1, winX2 = kScreenCols, winY2 = kScreenRows;
    int curCol = 1, curRow = 1;  // absolute
    std::uint8_t textAttr = 0x07;
    std::uint8_t cursorStart = 6, cursorEnd = 7;
    bool toneOn = false;
    bool dirty = true;  // changed since the last flush
    // Empty until the first flush after a reset, so that Pump draws at once then.
    std::optional<std::chrono::milliseconds> lastFlush;
    unsigned pumpCalls = 0;  // PumpNowAndThen's
};
VideoState v;

constexpr std::chrono::milliseconds kFlushInterval{50};
constexpr unsigned kCallsPerFlushCheck = 16;

// Does no range check: callers clip or reject coordinates first.
Cell& At(int x, int y) { return v.cells[(y - 1) * kScreenCols + (x - 1)]; }

// Rows are copied from the top down, so each is read before it is overwritten. The cursor stays
// put; a window of one row is just blanked.
void ScrollWindowUp() {
    for (int y = v.winY1; y < v.winY2; ++y)
        for (int x = v.winX1; x <= v.winX2; ++x) At(x, y) = At(x, y + 1);
    for (int x = v.winX1; x <= v.winX2; ++x) At(x, v.winY2) = Cell{' ', v.textAttr};
}

}  // namespace

void ResetVideo() { v = VideoState{}; }

void WriteDirect(int x, int y, std::string_view s, std::uint8_t attr) {
    if (y < 1 || y > kScreenRows) return;
    // Clipped once, then copied: the memory indicator writes here for every entry read.
    if (x > kScreenCols) return;
    const int col = std::max(x, 1);
    // Subtracted in 64 bits, as a far negative x would overflow int. With x = -2 and "ABCDE", col
    // is 1 and 3 characters are skipped, leaving "DE" in columns 1 and 2.
    const auto skipped = static_cast<std::size_t>(std::int64_t{col} - x);  // characters left of column 1
    if (skipped >= s.size()) return;
    const std::string_view shown = s.substr(skipped, std::size_t{kScreenCols + 1} - static_cast<std::size_t>(col));
    Cell* row = &At(col, y);
    for (char c : shown) *row++ = Cell{static_cast<std::uint8_t>(c), attr};
    v.dirty = true;
}

Cell ReadCell(int x, int y) {
    if (x < 1 || x > kScreenCols || y < 1 || y > kScreenRows) return Cell{};
    return At(x, y);
}

// A rectangle off the screen or inside out leaves the old window in force, which keeps window
// writes inside the buffer.
void SetWindow(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > kScreenCols || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
    v.winX1 = x1;
    v.winY1 = y1;
    v.winX2 = x2;
    v.winY2 = y2;
    v.curCol = x1;
    v.curRow = y1;
    v.dirty = true;
}

void ClearWindow() {
    for (int y = v.winY1; y <= v.winY2; ++y)
        for (int x = v.winX1; x <= v.winX2; ++x) At(x, y) = Cell{' ', v.textAttr};
    v.curCol = v.winX1;
    v.curRow = v.winY1;
    v.dirty = true;
}

void ClearToEol() {
    if (v.curRow < v.winY1 || v.curRow > v.winY2) return;
    for (int x = std::max(v.curCol, v.winX1); x <= v.winX2; ++x) At(x, v.curRow) = Cell{' ', v.textAttr};
    v.dirty = true;
}

void GotoXY(int x, int y) {
    int col = v.winX1 + x - 1, row = v.winY1 + y - 1;
    if (x < 1 || y < 1 || col > v.winX2 || row > v.winY2) return;
    v.curCol = col;
    v.curRow = row;
    v.dirty = true;
}

int WhereX() { return v.curCol - v.winX1 + 1; }
int WhereY() { return v.curRow - v.winY1 + 1; }

void WriteText(std::string_view s) {
    v.dirty = true;
    for (char c : s) {
        auto b = static_cast<std::uint8_t>(c);
        if (b == '\r') {
            v.curCol = v.winX1;
            continue;
        }
        // Keeps the column; only a carriage return goes back to the left edge.
        if (b == '\n') {
            if (v.curRow < v.winY2)
                ++v.curRow;
            else
                ScrollWindowUp();
            continue;
        }
        if (b == 7) {
            Sound(800);
            NoSound();
            continue;
        }
        if (b == 8) {
            if (v.curCol > v.winX1) --v.curCol;
            continue;
        }
        At(v.curCol, v.curRow) = Cell{b, v.textAttr};
        // Wraps as soon as the last column is filled, so a character in the window's bottom right
        // cell scrolls it immediately.
        if (++v.curCol > v.winX2) {
            v.curCol = v.winX1;
            if (v.curRow < v.winY2)
                ++v.curRow;
            else
                ScrollWindowUp();
        }
    }
}

std::uint8_t TextAttr() { return v.textAttr; }
void SetTextAttr(std::uint8_t attr) { v.textAttr = attr; }

// Colours from 16 up blink, and a lower one turns blinking off; the background stays. From 0x17,
// colour 14 gives 0x1E and colour 30 gives 0x9E.
void TextColor(int c) {
    std::uint8_t fg = static_cast<std::uint8_t>(c & 0x0F);
    std::uint8_t blink = (c & 0x10) || c >= 16 ? 0x80 : 0;
    v.textAttr = static_cast<std::uint8_t>((v.textAttr & 0x70) | fg | blink);
}

void TextBackground(int c) { v.textAttr = static_cast<std::uint8_t>((v.textAttr & 0x8F) | ((c & 0x07) << 4)); }

std::uint8_t AttrAtCursor() { return At(v.curCol, v.curRow).attr; }

void SetCursorType(std::uint8_t start, std::uint8_t end) {
    v.cursorStart = start;
    v.cursorEnd = end;
    v.dirty = true;
}
void GetCursorType(std::uint8_t& start, std::uint8_t& end) {
    start = v.cursorStart;
    end = v.cursorEnd;
}
bool CursorVisible() { return (v.cursorStart & 0x20) == 0; }
int CursorCol() { return v.curCol; }
int CursorRow() { return v.curRow; }

// The clipped bounds are stored with the cells, so RestoreRect walks them in the same order.
SavedRect SaveRect(int x1, int y1, int x2, int y2) {
    SavedRect r;
    x1 = std::max(x1, 1);
    y1 = std::max(y1, 1);
    x2 = std::min(x2, kScreenCols);
    y2 = std::min(y2, kScreenRows);
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) r.cells.push_back(At(x, y));
    return r;
}

void RestoreRect(const SavedRect& r) {
    std::size_t i = 0;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2 && i < r.cells.size(); ++x) At(x, y) = r.cells[i++];
    v.dirty = true;
}

void Sound(int) {
    // One bell for a tone sequence: ring when a tone starts after silence.
    if (!v.toneOn) CurrentConsole().Bell();
    v.toneOn = true;
}
void NoSound() { v.toneOn = false; }

void Delay(int ms) {
    FlushScreen();
    CurrentConsole().Sleep(std::chrono::milliseconds(ms));
}

void FlushScreen() {
    Console& console = CurrentConsole();
    console.Present(v.cells, v.curCol, v.curRow, CursorVisible());
    // Taken after drawing, so time spent in Present does not count towards the interval.
    v.lastFlush = console.Now();
    v.dirty = false;
}

void Pump() {
    if (!v.dirty) return;
    // The buffer stays dirty here, so a later Pump or flush still shows the change.
    if (v.lastFlush && CurrentConsole().Now() - *v.lastFlush < kFlushInterval) return;
    FlushScreen();
}

void PumpNowAndThen() {
    // Calls 1, 17, 33 and so on get through, sparing tight loops the clock reading. A pending
    // signal is served on those calls even when nothing is drawn.
    if (v.pumpCalls++ % kCallsPerFlushCheck != 0) return;
    Pump();
    ServePendingSignal();
}

}  // namespace plat
