// The Read and Write commands with their dialog boxes (top left corner at column x,
// row y), and the prompt that offers to save unsaved changes before the catalog is
// replaced or the program ends.
#pragma once

#include "settings/colour_set.h"

#include <string_view>

struct CatalogState;

enum class WriteOutcome {
    Written,
    Cancelled,  // Esc in the box, or N when another program changed the file
    Failed,     // the error was shown; the catalog stays Modified
};

// The Write command: asks for the name and writes the tree.
WriteOutcome WriteCatalog(const ColorSet& colors, CatalogState& catalog, int x, int y);
// The Read command: offers to save changes, then starts a catalog named newName and
// reads the file asked for into it.
void ReadCatalog(const ColorSet& colors, CatalogState& catalog, std::string_view newName, int x, int y);
// True when the caller may go on and replace or abandon the catalog.
bool ConfirmSaveChanges(const ColorSet& colors, CatalogState& catalog, int x, int y);
// The empty catalog named name, with the "one moment" line while the old one goes.
void StartNewCatalog(const ColorSet& colors, CatalogState& catalog, std::string_view name);
