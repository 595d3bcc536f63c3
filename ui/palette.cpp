#include "ui/palette.h"

namespace {
// The one piece of the ui's state not yet handed down with the screens
// (scripts/check_static_state.py names it).
ColorSet installed = kBuiltInColors;
}  // namespace

void InstallPalette(const ColorSet& colors) { installed = colors; }

std::span<const std::int16_t> Palette() { return installed; }

int Color(ColorItem item) { return Palette()[static_cast<std::size_t>(item)]; }
