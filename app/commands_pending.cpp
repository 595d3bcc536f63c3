// Commands whose folders have not landed yet do nothing, so the program links and
// runs. Each owner deletes its stub here when the real command lands.
#include "app/commands.h"

