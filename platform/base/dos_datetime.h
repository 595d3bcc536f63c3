// Host times as DOS packed date and time words, in local time.
#pragma once

#include <cstdint>
#include <ctime>

namespace plat {

// Date: bits 15-9 year - 1980, 8-5 month, 4-0 day. Time: bits 15-11 hours, 10-5
// minutes, 4-0 seconds / 2. Before 1980 gives 1 January 1980 00:00:00, after 2107
// gives 31 December 2107 23:59:58.
void DosDateTime(std::time_t t, std::uint16_t& date, std::uint16_t& time);

// The same words for a calendar date and a time of day (a leap second as 59).
void DosDateTime(int year, int month, int day, int hour, int minute, int second, std::uint16_t& date,
                 std::uint16_t& time);

}  // namespace plat
