// Text as it may reach a printer or a terminal: a control character in a name, comment
// or path would act there as a command or an escape sequence, so each is written as
// "_". The other bytes stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// CP437 text (a listing): the bytes 0-31 and 127. Bytes 128-159 are letters there.
inline std::string PrintableCp437(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
    return shown;
}

// Outside text on its way to stderr (operands, option values, host and archive names,
// as UTF-8 or raw bytes): also the C1 controls, both U+0080-U+009F and a raw byte
// 0x80-0x9F that is not part of a UTF-8 sequence, which some terminals take for CSI
// and the like.
std::string Printable(std::string_view text);

}  // namespace plat
