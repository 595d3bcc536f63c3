/*
 * Turns each list of paths gathered during a volume's read into at most one message for the
 * progress display.
 */
#include "archive/nest.h"

#include <string>

#include "catalog/progress.h"

namespace arch {

void Nest::SendNotices(Progress& progress) const {
    if (auto notice = tooDeep.Notice("members too deep to catalog")) progress.Notice(*notice);
    if (auto notice = tooLarge.Notice("members too large to enter")) progress.Notice(*notice);
    if (auto notice = overlapping.Notice("overlapping members not entered")) progress.Notice(*notice);
    // Entered but incomplete, so reported apart from the members passed over.
    if (auto notice = damaged.Notice("archives and images damaged")) progress.ReadInPart(*notice);
}

}  // namespace arch
