// The string helpers of the run-time library: upper-casing as DOS does it and padding
// to a width.
#pragma once

#include <string_view>

#include "platform/base/pstring.h"

Str80 UpperCase(std::string_view s);
Str255 PadRight(std::string_view s, int width);
Str255 PadLeft(std::string_view s, int width);
char UpCaseChar(char c);
