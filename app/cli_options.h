// Options that several subcommands take, added to a CLI11 subcommand.
#pragma once

#include <optional>
#include <string>

#include "app/cli_rows.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// --format tsv|csv|json; format keeps its value when the option is not given.
CLI::Option* AddFormatOption(CLI::App& sub, CliFormat& format);
// A date option (YYYY-MM-DD) into date.
void AddDateOption(CLI::App& sub, const std::string& name, std::optional<CliDate>& date, const std::string& what);
// A size option: its value is checked here, so that a bad one gets a short message of
// its own instead of CLI11's account of the bounds; bad names the first such option.
void AddByteSizeOption(CLI::App& sub, const std::string& name, std::optional<double>& size, std::string& bad,
                       const std::string& what);
