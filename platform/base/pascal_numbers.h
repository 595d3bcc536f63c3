// Numbers in text files as a Pascal program reads them (the catalog file's entry lines,
// the defaults file): the characters between blanks, taken whole or not at all.
#pragma once

#include <cstdint>
#include <string_view>

// [+|-][$]digits, decimal or (after $) hexadecimal, at most INT64_MAX.
bool ParseInteger(std::string_view text, std::int64_t& value);
// [+|-]digits[.digits][(e|E)[+|-]digits], within the range of a double.
bool ParseReal(std::string_view text, double& value);
