/*
 * Keeps the colour numbers in the shared screen state and looks them up by role, using
 * kBuiltInColors while the installed set is empty.
 */
#include "ui/palette.h"

#include "platform/terminal/screen_state.h"

void InstallPalette(const ColorSet& colors) { plat::Screen().Palette.assign(colors.begin(), colors.end()); }

std::span<const std::int16_t> Palette() {
    const std::vector<std::int16_t>& installed = plat::Screen().Palette;
    return installed.empty() ? std::span<const std::int16_t>(kBuiltInColors) : std::span<const std::int16_t>(installed);
}

int Color(ColorItem item) { return Palette()[static_cast<std::size_t>(item)]; }
