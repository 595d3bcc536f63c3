#include "ui/palette.h"

namespace {
ColorSet installed = kBuiltInColors;
}

void InstallPalette(const ColorSet& colors) { installed = colors; }

int Color(ColorItem item) { return installed[static_cast<std::size_t>(item)]; }
