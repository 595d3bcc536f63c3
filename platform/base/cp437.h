// Code page 437 at the edges of the program: every text inside is CP437 bytes; the
// terminal speaks Unicode (UTF-8). One table of 256 entries gives each code a glyph
// (0-31 and 127 too, so no byte ever reaches the terminal as a control code); the
// reverse map is derived from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The glyph of a CP437 code.
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a character; -1 when CP437 lacks it. Code 0 shares its glyph
// (a blank) with 32 and is never the answer.
int UnicodeToCp437(char32_t ch);

// Appends the UTF-8 form of one character.
void AppendUtf8(char32_t ch, std::string& out);
// A CP437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view text);
// A UTF-8 text as CP437; characters CP437 lacks and malformed bytes are dropped.
std::string Utf8ToCp437(std::string_view text);

}  // namespace plat
