// The Read and Write commands with their dialog boxes (top left corner at column x,
// row y), and the prompt that offers to save unsaved changes before the catalog is
// replaced or the program ends.
#pragma once

enum class WriteOutcome {
    Written,
    Cancelled,  // Esc in the box, or N when another program changed the file
    Failed,     // the error was shown; the catalog stays Modified
};

WriteOutcome WriteCatalog(int x, int y);
void ReadCatalog(int x, int y);
// True when the caller may go on and replace or abandon the catalog.
bool ConfirmSaveChanges(int x, int y);
