/*
 * Packs a host time, taken in local time, into the 16-bit DOS date and time words, clamping years
 * outside 1980 to 2107, the span of a seven-bit year offset.
 */
#include "platform/dos_datetime.h"

namespace plat {

void DosDateTime(std::time_t t, std::uint16_t& date, std::uint16_t& time) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        // Out of the host's range: far past or far future.
        tm.tm_year = t < 0 ? 0 : 300;
    }
    int year = tm.tm_year + 1900;
    if (year < 1980) {
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    if (year > 2107) {
        date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
        time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second
    // Seconds are stored halved, so 57 becomes 28 and reads back as 56.
    time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (sec / 2));
}

}  // namespace plat
