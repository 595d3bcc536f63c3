// The copy a catalog file that could not be read whole is kept as, before a Write
// replaces it.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_api/dos_result.h"

// The catalog's name with the extension .BAK (CATALOG.CAT: CATALOG.BAK), the rest of
// the name as it is; a catalog named .BAK keeps its copy as .BK1.
std::string BackupName(std::string_view catalogName);

// Copies the catalog file into its own file named to beside it (platform/dos/own_file.h:
// a link planted at that name is replaced, never followed), which replaces an older
// one only when the copy is complete.
plat::dos::Result CopyToOwnFile(std::string_view catalogName, std::string_view to);

// Copies the companion file (catalog/companion_file.h) the catalog catalogName was
// saved with, when it has one, to the companion of its copy to (CATALOG.BAK.DXI), so
// that the copy keeps its long names.
plat::dos::Result CopyCompanionTo(std::string_view catalogName, std::string_view to);
