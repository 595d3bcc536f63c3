// What the program does when SIGHUP, SIGTERM or SIGQUIT reaches it: the terminal is
// given back, unsaved changes go to the recovery file, no temporary file stays, and
// the program ends with status 128 + the signal's number.
#pragma once

struct CatalogState;

// Installs the exit with the platform (start-up); it keeps catalog's unsaved changes.
// The current DOS directory now is the one the catalog's name is taken from when the
// exit writes the recovery file.
void ArmSignalExit(const CatalogState& catalog);
