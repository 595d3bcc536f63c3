// What the program does when SIGHUP, SIGTERM or SIGQUIT reaches it, or memory the
// system refuses ends it: the terminal is given back, unsaved changes go to a
// recovery file, and no temporary file stays. A signal ends the program with status
// 128 + its number; no memory with kOutOfMemoryStatus.
#pragma once

#include <string_view>

// The screen's exit status after memory ran out ("dexlo: out of memory" on stderr).
constexpr int kOutOfMemoryStatus = 3;

struct CatalogState;

// Installs the exit with the platform (start-up); it keeps catalog's unsaved changes.
// The current DOS directory now is the one the catalog's name is taken from when the
// exit writes the recovery file.
void ArmSignalExit(const CatalogState& catalog);

// After std::bad_alloc reached the top of the screen's run: gives the terminal back,
// keeps catalog's unsaved changes (homeDir: the directory of the catalog's name) when
// memory is left for it, and returns kOutOfMemoryStatus.
int LeaveOutOfMemory(const CatalogState& catalog, std::string_view homeDir);
