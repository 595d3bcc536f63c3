// The catalog file of a subcommand, named by a host path: read whole into a tree, or
// refused with a reason, so that nothing works on half a catalog; or read as a stream
// of rows.
#pragma once

#include <optional>
#include <string>

#include "app/catalog_rows.h"
#include "app/cli_status.h"

struct CatalogState;

struct CatalogLoad {
    CliStatus status = CliStatus::Done;  // Done: loaded; Usage: missing; Damaged: unreadable
    std::string message;                 // for stderr when not loaded
    std::string notice = {};             // for stderr when loaded all the same (a companion that differs)
};

// Replaces catalog's tree by the file's. A missing file leaves an empty catalog and
// says Usage, unless missingIsEmpty (add creates the file).
CatalogLoad LoadCatalogFile(CatalogState& catalog, const std::string& path, bool missingIsEmpty);

// Reads the file's rows as its lines come (app/catalog_rows.h), with no tree; path "-"
// is the standard input, a stream with no companion. Rows before a damage found later
// are visited all the same; the load then says Damaged. A stop request ends it with
// Done: the caller ends the program.
CatalogLoad ReadCatalogFileRows(const std::string& path, const RowVisitor& visitor);

// Writes the tree over path safely: the old file stays unless every write succeeded
// (and a stop request before the end of the write stops it). Empty on success, else
// the message. A stop request during a load ends it with Done: the caller ends the
// program before it uses the tree.
std::string SaveCatalogFile(const CatalogState& catalog, const std::string& path);

// The host path of the companion file of the catalog at path (catalog/companion_file.h);
// none for standard input.
std::optional<std::string> CompanionOfCatalogFile(const std::string& path);
