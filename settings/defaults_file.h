// The defaults file.
#pragma once

#include <string_view>

// Reads the defaults file; a missing file changes nothing.
void ReadDefaults(std::string_view name);
// Writes the defaults file, replacing the old one safely.
void WriteDefaults(std::string_view name);
