// The colour numbers of the settings, one for each colour role of the screens.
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
