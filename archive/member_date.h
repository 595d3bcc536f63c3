// A member's date in the catalog, from the Unix time its archive stores.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/base/dos_datetime.h"

namespace arch {

// The DOS date of unixTime; none (0, as for a ZIP member whose DOS date is 0) for a
// member stored without a time, which its archive gives as 0.
inline std::uint16_t MemberDateOf(std::int64_t unixTime) {
    if (unixTime == 0) return 0;
    std::uint16_t date = 0, time = 0;
    plat::DosDateTime(static_cast<std::time_t>(unixTime), date, time);
    return date;
}

}  // namespace arch
