/*
 * Packs calendar fields into DOS words; the overload for a host time breaks it into local fields
 * first and leaves the range limits to the other.
 */
#include "platform/base/dos_datetime.h"

namespace plat {

void DosDateTime(int year, int month, int day, int hour, int minute, int second, std::uint16_t& date,
                 std::uint16_t& time) {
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
    int sec = second > 59 ? 59 : second;
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
    date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((month & 15) << 5) | (day & 31));
    time = static_cast<std::uint16_t>(((hour & 31) << 11) | ((minute & 63) << 5) | ((sec / 2) & 31));
}

void DosDateTime(std::time_t t, std::uint16_t& date, std::uint16_t& time) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        // Out of the host's range: far past or far future.
        tm.tm_year = t < 0 ? 0 : 300;
    }
    // After a failed conversion the year is 1900 or 2200, so a range limit answers and the other
    // fields do not count.
    DosDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, date, time);
}

}  // namespace plat
