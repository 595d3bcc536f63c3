// File names against masks as DOS compares them: without regard to case, both folded
// by the upper-case table of names (a -> A, é -> É, ü -> Ü), so that `*.TXT` finds an
// archive member stored as readme.txt and `*é*` finds CAFÉ.TXT.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Whether the whole of name matches the wildcard mask, case folded as above.
bool NameMatches(std::string_view name, std::string_view mask);

// The same for one mask and many names (a search over a catalog file): the mask is
// folded once, each name through a table.
class NameMask {
public:
    explicit NameMask(std::string_view mask);
    // The first byte is tested here, inline: most names of a search fail there.
    bool Matches(std::string_view name) const {
        if (literalHead_ > 0 && (name.empty() || fold_[static_cast<unsigned char>(name[0])] != mask_[0])) return false;
        return MatchesWhole(name);
    }

private:
    bool MatchesWhole(std::string_view name) const;

    std::string mask_;            // folded
    std::array<char, 256> fold_;  // each byte folded
    // The mask's characters before its first wildcard: a name that does not begin with
    // them cannot match, which most names show at their first byte.
    std::size_t literalHead_ = 0;
};
