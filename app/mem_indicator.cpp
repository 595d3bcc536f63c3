/*
 * Shows the free memory on row 2, the number alone turning to blinking light red below 10000.
 */
#include "app/mem_indicator.h"

#include <string>

#include "platform/heap.h"
#include "platform/video.h"
#include "settings/defaults.h"
#include "ui/toolkit.h"

void ShowMemFree() {
    std::string number = std::to_string(static_cast<std::uint32_t>(plat::MemAvail()));
    CurrentAttr = Attr(Color(ScreenBackground), Color(ScreenText));
    WriteAttr(60, 2, "Mem Free: ");
    if (plat::MemAvail() < 10000) CurrentAttr = Attr(Color(ScreenBackground), 140);
    // The blanks wipe digits left by a longer number.
    WriteAttr(70, 2, number + "    ");
    plat::FlushScreenSometimes();
}
