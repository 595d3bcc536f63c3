#include "ui/toolkit.h"

#include "platform/keyboard.h"
#include "platform/video.h"
#include "ui/palette.h"

std::uint8_t Attr(int background, int foreground) {
    return static_cast<std::uint8_t>((background * 16 + foreground) & 0xFF);
}

std::uint8_t WindowAttr() { return Attr(Color(WindowBackground), Color(WindowText)); }
std::uint8_t ScreenColors() { return Attr(Color(ScreenBackground), Color(ScreenText)); }
std::uint8_t SelectColors() { return Attr(Color(SelectBackground), Color(SelectText)); }
std::uint8_t MenuColors() { return Attr(Color(MenuBackground), Color(MenuText)); }

void ClearMenuLines() {
    WriteAt(1, 23, "");
    WriteAt(1, 24, "");
}

void WriteAttr(int x, int y, std::string_view s, std::uint8_t attr) { plat::WriteDirect(x, y, s, attr); }

void ClearArea(int x1, int y1, int x2, int y2, int item) {
    plat::TextBackground(Color(static_cast<ColorItem>(item)));
    plat::SetWindow(x1, y1, x2, y2);
    plat::ClearWindow();
    plat::SetWindow(1, 1, 80, 24);
    plat::GotoXY(1, 1);
}

void HideCursor() { plat::SetCursorType(0x20, 0); }
void ShowCursor() { plat::SetCursorType(6, 7); }

Str80 UpperCase(std::string_view s) {
    Str80 r = s;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i] >= 'a' && r[i] <= 'z') r[i] = static_cast<char>(r[i] - 'a' + 'A');
    return r;
}

Str255 PadRight(std::string_view s, int width) {
    std::string t(s);
    t.append(80, ' ');
    if (width < 0) width = 0;
    return Str255(std::string_view(t).substr(0, static_cast<std::size_t>(width)));
}

Str255 PadLeft(std::string_view s, int width) {
    std::string t(s);
    while (static_cast<int>(t.size()) < width) t.insert(t.begin(), ' ');
    return Str255(t);
}

namespace {
bool Highlighted(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '<' || c == '>' || c == '?' ||
           c == 0x1A || c == 0x1B;  // the arrows → and ←
}
}  // namespace

void WriteAt(int x, int y, std::string_view s) {
    int bg = Color(MenuBackground), fg = Color(MenuText);
    plat::TextBackground(bg);
    plat::TextColor(fg);
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        plat::WriteDirect(x + static_cast<int>(i), y, s.substr(i, 1),
                          Attr(bg, Highlighted(c) ? Color(MenuHighlights) : fg));
    }
    int end = x + static_cast<int>(s.size());
    if (end <= 80) {
        plat::GotoXY(end, y);
        plat::ClearToEol();
    }
}

char GetKey() {
    while (plat::KeyPressed()) plat::ReadKey();
    return plat::ReadKey();
}

char UpCaseChar(char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    switch (c) {
        case 129: return static_cast<char>(154);  // ü Ü
        case 130: return static_cast<char>(144);  // é É
        case 132: return static_cast<char>(142);  // ä Ä
        case 134: return static_cast<char>(143);  // å Å
        case 135: return static_cast<char>(128);  // ç Ç
        case 145: return static_cast<char>(146);  // æ Æ
        case 148: return static_cast<char>(153);  // ö Ö
        case 164: return static_cast<char>(165);  // ñ Ñ
        case 131:
        case 133:
        case 160:
        case 166: return 'A';  // â à á ª
        case 136:
        case 137:
        case 138: return 'E';  // ê ë è
        case 139:
        case 140:
        case 141:
        case 161: return 'I';  // ï î ì í
        case 147:
        case 149:
        case 162:
        case 167: return 'O';  // ô ò ó º
        case 150:
        case 151:
        case 163: return 'U';  // û ù ú
        case 152: return 'Y';  // ÿ
        default: return ch;
    }
}
