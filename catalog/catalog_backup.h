// The copy a catalog file that could not be read whole is kept as, before a Write
// replaces it.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_result.h"

// The catalog's name with the extension .BAK (CATALOG.CAT: CATALOG.BAK), the rest of
// the name as it is; a catalog named .BAK keeps its copy as .BK1.
std::string BackupName(std::string_view catalogName);

// Copies the file from into a file named to, which replaces an older one only when
// the copy is complete.
plat::dos::Result CopyDosFile(std::string_view from, std::string_view to);
