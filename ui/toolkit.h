// The screen and keyboard toolkit every screen uses: cleared areas, menu lines with
// highlighted command letters, key input that drops type-ahead, and string helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/pstring.h"
#include "platform/base/text_case.h"
#include "settings/colour_set.h"

void ClearArea(const ColorSet& colors, int x1, int y1, int x2, int y2, int item);
void HideCursor();
void ShowCursor();
void WriteAt(const ColorSet& colors, int x, int y, std::string_view s);
char GetKey();

// The attribute of a ColorSet pair: background * 16 + foreground.
std::uint8_t Attr(int background, int foreground);
// The dialog-box attribute: Window background * 16 + Window text.
std::uint8_t WindowAttr(const ColorSet& colors);
// The other colour pairs in the same way: Screen, Select and Menu.
std::uint8_t ScreenColors(const ColorSet& colors);
std::uint8_t SelectColors(const ColorSet& colors);
std::uint8_t MenuColors(const ColorSet& colors);
// Clears the menu and message lines, rows 23 and 24.
void ClearMenuLines(const ColorSet& colors);
// Positioned write in attr (the direct write most screens use).
void WriteAttr(int x, int y, std::string_view s, std::uint8_t attr);
