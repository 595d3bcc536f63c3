/*
 * Draws menu lines and cleared areas and reads single keys through the terminal layer. Direct
 * writes carry their own attribute byte, packed by Attr from two colour numbers, while clearing
 * uses the terminal's current colours. ClearArea and WriteAt therefore set those colours before
 * they clear, and leave them changed.
 */
#include "ui/toolkit.h"

#include <cstddef>
#include <span>

#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "ui/palette.h"

std::uint8_t Attr(int background, int foreground) {
    // Background 3 with foreground 10 gives 3 * 16 + 10 = 58, or 0x3A.
    return static_cast<std::uint8_t>((background * 16 + foreground) & 0xFF);
}

namespace {
std::uint8_t AttrOf(const ColorSet& colors, ColorItem background, ColorItem foreground) {
    return Attr(colors[static_cast<std::size_t>(background)], colors[static_cast<std::size_t>(foreground)]);
}
}  // namespace

std::uint8_t WindowAttr(const ColorSet& colors) { return AttrOf(colors, WindowBackground, WindowText); }
std::uint8_t ScreenColors(const ColorSet& colors) { return AttrOf(colors, ScreenBackground, ScreenText); }
std::uint8_t SelectColors(const ColorSet& colors) { return AttrOf(colors, SelectBackground, SelectText); }
std::uint8_t MenuColors(const ColorSet& colors) { return AttrOf(colors, MenuBackground, MenuText); }

void ClearMenuLines(const ColorSet& colors) {
    WriteAt(colors, 1, 23, "");
    WriteAt(colors, 1, 24, "");
}

void WriteAttr(int x, int y, std::string_view s, std::uint8_t attr) { plat::WriteDirect(x, y, s, attr); }

void ClearArea(const ColorSet& colors, int x1, int y1, int x2, int y2, int item) {
    plat::TextBackground(Color(colors, static_cast<ColorItem>(item)));
    plat::SetWindow(x1, y1, x2, y2);
    plat::ClearWindow();
    // The area was made the window only to confine the clearing; without this, later window-bound
    // output would stay inside it.
    plat::SetWindow(1, 1, 80, 24);
    plat::GotoXY(1, 1);
}

void HideCursor() { plat::SetCursorType(0x20, 0); }
void ShowCursor() { plat::SetCursorType(6, 7); }

namespace {
bool Highlighted(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '<' || c == '>' || c == '?' ||
           c == 0x1A || c == 0x1B;  // the arrows → and ←
}
}  // namespace

void WriteAt(const ColorSet& colors, int x, int y, std::string_view s) {
    int bg = Color(colors, MenuBackground), fg = Color(colors, MenuText);
    plat::TextBackground(bg);
    plat::TextColor(fg);
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // Written one character at a time because each may need a different attribute.
        plat::WriteDirect(x + static_cast<int>(i), y, s.substr(i, 1),
                          Attr(bg, Highlighted(c) ? Color(colors, MenuHighlights) : fg));
    }
    int end = x + static_cast<int>(s.size());
    // end is the column after the text: ten characters from column 71 give 81, so nothing is left
    // to clear. An empty string gives end = x, which clears the row from x on, as ClearMenuLines
    // relies on.
    if (end <= 80) {
        plat::GotoXY(end, y);
        plat::ClearToEol();
    }
}

char GetKey() {
    while (plat::KeyPressed()) plat::ReadKey();
    // Waits for a key pressed after the queue was emptied, so an earlier keystroke cannot answer a
    // new question.
    return plat::ReadKey();
}
