/*
 * Turns UTF-8 text into CP437 bytes for the settings screens: ASCII passes unchanged, and a longer
 * sequence is decoded to its code point and looked up in a small table.
 */
#include "settings/settings_screens.h"

#include <cstdint>

namespace {

struct Glyph {
    std::uint32_t codePoint;
    unsigned char cp437;
};

// Only the glyphs these screens draw.
constexpr Glyph kGlyphs[] = {
    {0x2500, 0xC4},  // ─
    {0x2502, 0xB3},  // │
    {0x250C, 0xDA},  // ┌
    {0x2510, 0xBF},  // ┐
    {0x2514, 0xC0},  // └
    {0x2518, 0xD9},  // ┘
    {0x251C, 0xC3},  // ├
    {0x2524, 0xB4},  // ┤
    {0x00BB, 0xAF},  // »
    {0x00AB, 0xAE},  // «
    {0x2588, 0xDB},  // █
};

}  // namespace

std::string BoxText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte. For E2 94 80 extra is 2 and the mask
        // 0x0F, so cp goes 2, 0x94, 0x2500, which maps to 0xC4.
        std::uint32_t cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        // A code point outside the table still yields one character, so the columns after it keep
        // their place.
        char mapped = '?';
        for (const Glyph& g : kGlyphs)
            if (g.codePoint == cp) mapped = static_cast<char>(g.cp437);
        out += mapped;
    }
    return out;
}
