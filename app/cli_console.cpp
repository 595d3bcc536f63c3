/*
 * Answers a wait for a key with 27 (Esc), after handing the text of screen row 23, without its
 * outer spaces, to onMessage_.
 */
#include "app/cli_console.h"

#include "platform/cp437.h"

plat::KeyByte ScreenlessConsole::WaitKeyByte() {
    std::string row;
    for (int x = 1; x <= 80; ++x) row += static_cast<char>(plat::ReadCell(x, 23).ch);
    std::size_t first = row.find_first_not_of(' ');
    if (first != std::string::npos && onMessage_)
        onMessage_(plat::Cp437ToUtf8(row.substr(first, row.find_last_not_of(' ') - first + 1)));
    return plat::KeyByte{27, plat::KeySource::Typed};
}
