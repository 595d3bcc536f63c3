// The palette every screen draws with: the colour numbers of the settings, handed down
// to each screen with them.
#pragma once

#include <cstddef>

#include "settings/colour_set.h"

// The colour of a role in colors.
inline int Color(const ColorSet& colors, ColorItem item) { return colors[static_cast<std::size_t>(item)]; }
