#include "ui/palette.h"

#include "platform/terminal/screen_state.h"

void InstallPalette(const ColorSet& colors) { plat::Screen().Palette.assign(colors.begin(), colors.end()); }

int Color(ColorItem item) {
    const std::vector<std::int16_t>& installed = plat::Screen().Palette;
    const auto i = static_cast<std::size_t>(item);
    return installed.empty() ? kBuiltInColors[i] : installed[i];
}
