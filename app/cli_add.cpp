// dexlo add CATALOG SOURCE...
#include <ostream>

#include "app/cli_commands.h"

CliStatus RunAdd(const AddOptions&, std::ostream&, std::ostream& err) {
    err << "dexlo add: not built yet\n";
    return CliStatus::Usage;
}
