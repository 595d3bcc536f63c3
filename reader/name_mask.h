// File names against masks as DOS compares them: without regard to case, both folded
// by the upper-case table of names (a -> A, é -> É, ü -> Ü), so that `*.TXT` finds an
// archive member stored as readme.txt and `*é*` finds CAFÉ.TXT.
#pragma once

#include <string_view>

// Whether the whole of name matches the wildcard mask, case folded as above.
bool NameMatches(std::string_view name, std::string_view mask);
