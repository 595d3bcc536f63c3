// The palette every screen draws with: the colour numbers of the settings, installed
// whenever they change.
#pragma once

#include "settings/colour_set.h"

void InstallPalette(const ColorSet& colors);
// The colour of a role in the installed palette.
int Color(ColorItem item);
