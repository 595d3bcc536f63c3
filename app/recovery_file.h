// The recovery files: where the catalog's unsaved changes go when a signal ends the
// program (the catalog's name with the extension .RCV, or .RC1 to .RC9 when runs
// that ended before left theirs), and the notice of each at the next start.
#pragma once

#include "settings/colour_set.h"

#include <string_view>

#include "platform/base/pstring.h"

struct CatalogState;

// How many recovery files one catalog may have: .RCV, then .RC1 to .RC9.
constexpr int kRecoveryFiles = 10;

// The catalog's file name with the extension .RCV (number 0) or .RC1 to .RC9
// (CATALOG.CAT gives CATALOG.RCV, D:\CATS\WORK gives D:\CATS\WORK.RCV).
Str80 RecoveryName(std::string_view catalogName, int number = 0);

// Writes the whole catalog to the first of its recovery names that no file has, so
// that no other run's recovery file is replaced; when all are taken, one older than
// the catalog, else the oldest, is replaced. The catalog's lock is taken when it is
// free, never waited for. False when it could not be written.
bool KeepUnsavedChanges(const CatalogState& catalog);

// At start-up: says with the abort notice, for each recovery file of catalog
// that the catalog file is not newer than, that it holds unsaved changes, so that the
// user can read it back.
void ShowRecoveryNotice(const ColorSet& colors, const CatalogState& catalog);
