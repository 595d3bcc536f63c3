// Case in ASCII alone, for the names and words of file formats and the command line
// (extensions, signatures, drive letters, CUE keywords). DOS's own upper-casing, which
// knows the CP437 letters too, is text_case.h's.
#pragma once

#include <string_view>

namespace plat {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

}  // namespace plat
