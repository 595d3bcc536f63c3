// The colour roles every screen draws with. The palette belongs to the screen
// toolkit; the settings install it whenever their colours change.
#pragma once

#include <array>
#include <cstdint>

// Colour items by index.
enum ColorItem : int {
    ScreenBackground = 0,
    ScreenText = 1,
    WindowBackground = 2,
    WindowText = 3,
    SelectBackground = 4,
    SelectText = 5,
    MenuBackground = 6,
    MenuText = 7,
    MenuHighlights = 8,
};
constexpr int kColorItems = 9;
using ColorSet = std::array<std::int16_t, kColorItems>;

// The built-in colours: the palette before any settings are installed.
constexpr ColorSet kBuiltInColors = {0, 15, 1, 10, 7, 4, 3, 10, 14};

void InstallPalette(const ColorSet& colors);
// The colour of a role in the installed palette.
int Color(ColorItem item);
