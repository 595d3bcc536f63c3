// Paths and names as a subcommand echoes them on stderr: a name may hold any byte, and
// a control character (bytes 0 to 31 and 127) would reach the user's terminal as an
// escape sequence, so each is written as "_", as the listings write them.
#pragma once

#include <string>
#include <string_view>

inline std::string ShownOnStderr(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
    return shown;
}
