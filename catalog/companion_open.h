// Finding the companion file a catalog was saved with: under its own name or, after a
// save cut short between its renames, under its pending name (catalog/catalog_save.h).
// The reader renames nothing; the next save tidies.
#pragma once

#include <memory>
#include <string>

#include "platform/dos_api/drive.h"

struct OpenedCompanion {
    std::unique_ptr<plat::FileHandle> file;  // at its start; none when there is no companion
    std::string name;                        // its host path
};

// The companion of the catalog file at catalogPath (a host path, after links): of the
// two names, the one whose header names the catalog as it is, else the companion's own.
OpenedCompanion OpenCompanionOf(const std::string& catalogPath);
