// The shape of the terminal's cursor. The screen is drawn for the PC's underline
// cursor, and a terminal's block would hide the character under it in a text field.
// Terminals that can set the shape say so in terminfo (Ss, Se).
#pragma once

#include <string>

namespace plat {

// The terminal's code for an underline cursor (Ss with 4, as DECSCUSR), or empty
// when its terminfo has none. The terminal's terminfo must be loaded.
std::string UnderlineCursorCode();
// The code that gives the terminal its default shape back (Se), or empty when the
// terminal cannot set the shape.
std::string DefaultCursorCode();

}  // namespace plat
