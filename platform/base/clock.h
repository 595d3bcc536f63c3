// The system date (local), with a fixed date for tests.
#pragma once

namespace plat {

struct DosDate {
    int year = 1980, month = 1, day = 1, dayOfWeek = 2;  // 0 = Sunday
};

DosDate GetDate();
// Tests fix the date; a year of 0 returns to the real clock.
void SetFixedDate(const DosDate& d);
void ClearFixedDate();

}  // namespace plat
