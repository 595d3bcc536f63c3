// The terminal back end on ncursesw: the video buffer painted onto an 80 x 25 area
// of the terminal, keys read raw from standard input and decoded to the PC model.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal/console.h"

namespace plat {

// True when standard input and output are a terminal of at least 80 x 25 that
// ncursesw knows; otherwise false with a one-line message. Touches nothing.
bool TerminalUsable(std::string& error);

// Takes the terminal over (raw mode, colours, hidden echo). The console gives it
// back when destroyed: rows 1 to 24 cleared in the terminal's default colours, the
// cursor visible at the top left. Null with a message when the terminal cannot be
// used.
std::unique_ptr<Console> OpenTerminalConsole(std::string& error);

}  // namespace plat
