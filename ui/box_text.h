// Box texts for the screens' frames. They are written in the source with the glyphs
// themselves ("┌──── Sort ────┐"), so the code reads as the screen shows it, and
// turned into the screen's code page 437 bytes here.
#pragma once

#include <string>
#include <string_view>

// A UTF-8 text of CP437 glyphs as CP437 bytes.
std::string BoxText(std::string_view utf8);

// One row of a box: left, then fill innerWidth times, then right (each a glyph or
// empty, in UTF-8), e.g. BoxRule("┌", "─", "┐", 44) or BoxRule("│", " ", "│", 44).
std::string BoxRule(std::string_view left, std::string_view fill, std::string_view right, int innerWidth);
