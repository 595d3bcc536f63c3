// The defaults file.
#pragma once

#include <string_view>

#include "platform/dos_result.h"

struct DefaultsRecord;

// Reads the defaults file into settings; a missing file changes nothing. True when
// the file was read (its colours are then to be installed).
bool ReadDefaults(DefaultsRecord& settings, std::string_view name);
// Writes settings to the defaults file, replacing the old one safely; the result of
// the first step that failed is the caller's to show (CheckIo).
plat::dos::Result WriteDefaults(const DefaultsRecord& settings, std::string_view name);
