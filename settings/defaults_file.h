// The defaults file.
#pragma once

#include <string_view>

struct DefaultsRecord;

// Reads the defaults file into settings; a missing file changes nothing.
void ReadDefaults(DefaultsRecord& settings, std::string_view name);
// Writes settings to the defaults file, replacing the old one safely.
void WriteDefaults(const DefaultsRecord& settings, std::string_view name);
