// A size in bytes as find's --min-size and --max-size take it.
#pragma once

#include <optional>
#include <string_view>

// A number of bytes, 0 or more, as a decimal number (100000, 1.5, 1e3); none for
// anything else (negative, not a number, infinite).
std::optional<double> ParseByteSize(std::string_view text);

// The message for a size option whose value is no such size.
inline constexpr std::string_view kByteSizeNeeded = "a size in bytes, 0 or more";
