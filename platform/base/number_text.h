// Sizes, free space and amounts are whole numbers held in floating point.
#pragma once

#include <cstdio>
#include <string>

// The value as a whole number ("-1", "1048576"); never "-0".
inline std::string WholeNumber(double value) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}
