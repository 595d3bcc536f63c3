#include "archive/nest.h"

#include <string>

#include "catalog/progress.h"

namespace arch {

void Nest::SendNotices(Progress& progress) const {
    if (tooDeep.count > 0)
        progress.Notice(std::to_string(tooDeep.count) + " members too deep to catalog, first: " + tooDeep.first);
    if (tooLarge.count > 0)
        progress.Notice(std::to_string(tooLarge.count) + " members too large to enter, first: " + tooLarge.first);
    if (overlapping.count > 0)
        progress.Notice(std::to_string(overlapping.count) +
                        " overlapping members not entered, first: " + overlapping.first);
    if (damaged.count > 0)
        progress.ReadInPart(std::to_string(damaged.count) + " archives and images damaged, first: " + damaged.first);
}

}  // namespace arch
