/*
 * Answers with the fixed date while its year is not 0, otherwise with the local date, read afresh
 * on each call.
 */
#include "platform/base/clock.h"

#include <ctime>

namespace plat {
namespace {
DosDate fixed{0, 0, 0, 0};
}

DosDate GetDate() {
    if (fixed.year != 0) return fixed;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DosDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

void SetFixedDate(const DosDate& d) { fixed = d; }
void ClearFixedDate() { fixed = DosDate{0, 0, 0, 0}; }

}  // namespace plat
