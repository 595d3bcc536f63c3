/*
 * Draws the free-memory figure in row 2, giving the number its own colour below 10000.
 */
#include "ui/mem_indicator.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/base/heap.h"
#include "platform/terminal/video.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

void ShowMemFree(const ColorSet& colors) {
    const std::int64_t avail = plat::MemAvail();
    char line[24] = "Mem Free: ";  // the label, up to 10 digits and 4 blanks
    // An unsigned 32-bit value has at most 10 digits, so the number always fits before line + 20.
    char* end = std::to_chars(line + 10, line + 20, static_cast<std::uint32_t>(avail)).ptr;
    // The blanks wipe digits left by a longer number drawn earlier.
    end = std::fill_n(end, 4, ' ');
    const std::string_view text(line, static_cast<std::size_t>(end - line));

    const std::uint8_t label = ScreenColors(colors);
    const std::uint8_t number = avail < 10000 ? Attr(Color(colors, ScreenBackground), 140) : label;
    if (number == label) {
        WriteAttr(60, 2, text, label);
    } else {
        WriteAttr(60, 2, text.substr(0, 10), label);
        WriteAttr(70, 2, text.substr(10), number);
    }
    plat::PumpNowAndThen();  // long operations call this once an entry
}
