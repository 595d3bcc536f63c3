// Options that several subcommands take, added to a CLI11 subcommand.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli_rows.h"

namespace CLI {
class App;
class Option;
class ParseError;
}  // namespace CLI

// What a command line CLI11 refused says: its own text, but "unknown option --x" (or
// "not expected: ...") for arguments nothing takes.
std::string OptionErrorText(const CLI::ParseError& e);

// An option whose value is one of choices, handed to set; any other value is refused
// with "NAME takes a, b or c".
CLI::Option* AddChoiceOption(CLI::App& sub, const std::string& name, std::initializer_list<std::string_view> choices,
                             std::function<void(const std::string&)> set, const std::string& what);
// --format tsv|csv|json; format keeps its value when the option is not given.
CLI::Option* AddFormatOption(CLI::App& sub, CliFormat& format);
// A date option (YYYY-MM-DD) into date.
void AddDateOption(CLI::App& sub, const std::string& name, std::optional<CliDate>& date, const std::string& what);
// A size option: its value is checked here, so that a bad one gets a short message of
// its own instead of CLI11's account of the bounds; bad names the first such option.
void AddByteSizeOption(CLI::App& sub, const std::string& name, std::optional<double>& size, std::string& bad,
                       const std::string& what);
