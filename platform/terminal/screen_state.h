// What the screen toolkit keeps while the program runs, kept with the console: the
// colours in force and how often the memory indicator was drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct ScreenState {
    std::vector<std::int16_t> Palette;  // empty: the toolkit's built-in colours
    unsigned MemIndicatorCalls = 0;
};

ScreenState& Screen();

}  // namespace plat
