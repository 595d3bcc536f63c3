// What the screen toolkit keeps while the program runs, kept with the console: the
// colours in force, where messages go when no one watches the screen, and how often
// the memory indicator was drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace plat {

struct ScreenState {
    std::vector<std::int16_t> Palette;  // empty: the toolkit's built-in colours
    std::function<void(std::string_view)> MessageListener;
    unsigned MemIndicatorCalls = 0;
};

ScreenState& Screen();

}  // namespace plat
