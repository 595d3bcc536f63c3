#include "archive/nest.h"

#include <string>

#include "ui/messages.h"

namespace arch {

void Nest::ShowNotices() const {
    if (tooDeep.count > 0)
        ShowAbortNotice(std::to_string(tooDeep.count) + " members too deep to catalog, first: " + tooDeep.first);
    if (tooLarge.count > 0)
        ShowAbortNotice(std::to_string(tooLarge.count) + " members too large to enter, first: " + tooLarge.first);
}

}  // namespace arch
