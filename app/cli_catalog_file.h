// The catalog file of a subcommand, named by a host path: read whole into a tree, or
// refused with a reason, so that nothing works on half a catalog.
#pragma once

#include <string>

#include "app/cli_status.h"

struct CatalogState;

struct CatalogLoad {
    CliStatus status = CliStatus::Done;  // Done: loaded; Usage: missing; Damaged: unreadable
    std::string message;                 // for stderr when not loaded
};

// Replaces catalog's tree by the file's. A missing file leaves an empty catalog and
// says Usage, unless missingIsEmpty (add creates the file).
CatalogLoad LoadCatalogFile(CatalogState& catalog, const std::string& path, bool missingIsEmpty);

// Writes the tree over path safely: the old file stays unless every write succeeded.
// Empty on success, else the message.
std::string SaveCatalogFile(const CatalogState& catalog, const std::string& path);
