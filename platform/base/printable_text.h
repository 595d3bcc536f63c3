// Text as it may reach a printer or a terminal: a control byte (0-31, 127) in a name,
// comment or path would act there as a command or an escape sequence, so each is
// written as "_". The other bytes stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace plat {

inline std::string Printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
    return shown;
}

}  // namespace plat
