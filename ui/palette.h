// The palette every screen draws with: the colour numbers of the settings, installed
// whenever they change.
#pragma once

#include <cstdint>
#include <span>

#include "settings/colour_set.h"

void InstallPalette(const ColorSet& colors);
// The colour of a role in the installed palette.
int Color(ColorItem item);
// The installed palette, a colour for each role: one look-up for a pair of colours
// drawn once an entry.
std::span<const std::int16_t> Palette();
