// The defaults file.
#pragma once

#include <string_view>

struct DefaultsRecord;

// Reads the defaults file into settings; a missing file changes nothing. True when
// the file was read (its colours are then to be installed).
bool ReadDefaults(DefaultsRecord& settings, std::string_view name);
// Writes settings to the defaults file, replacing the old one safely. A failure is
// left pending for the caller to show (CheckIo).
void WriteDefaults(const DefaultsRecord& settings, std::string_view name);
