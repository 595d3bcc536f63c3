// The recovery file: where the catalog's unsaved changes go when a signal ends the
// program (the catalog's name with the extension .RCV), and the notice of it at the
// next start.
#pragma once

#include <string_view>

#include "platform/pstring.h"

struct CatalogState;

// The catalog's file name with the extension .RCV (CATALOG.CAT gives CATALOG.RCV,
// D:\CATS\WORK gives D:\CATS\WORK.RCV).
Str80 RecoveryName(std::string_view catalogName);

// Writes the whole catalog to RecoveryName(catalog.Name), replacing an older recovery
// file only when every write succeeded. False when it could not be written.
bool KeepUnsavedChanges(const CatalogState& catalog);

// At start-up: when the recovery file of catalog is there and the catalog file is
// not newer, says so with the abort notice, so that the user can read it back.
void ShowRecoveryNotice(const CatalogState& catalog);
