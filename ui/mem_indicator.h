#pragma once

#include "settings/colour_set.h"

// The memory indicator in row 2 from column 60.
void ShowMemFree(const ColorSet& colors);
