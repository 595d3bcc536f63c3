#include "platform/base/text_case.h"

#include <string>

#include "platform/base/ascii_case.h"

Str80 UpperCase(std::string_view s) {
    Str80 r = s;
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = plat::AsciiUpper(r[i]);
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
