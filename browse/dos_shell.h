// The DOS shell of the View screen.
#pragma once

#include "settings/colour_set.h"

// Runs the command processor in the current DOS directory and restores the screen.
void DosShell(const ColorSet& colors);
