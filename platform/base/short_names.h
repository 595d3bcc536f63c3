// DOS short names (8.3, upper case) for host file names.
//
// A host name that is a valid 8.3 name once converted to CP437 and upper-cased keeps
// it. Any other gets an alias NAME~N.EXT: blanks and every dot but the last dropped,
// characters DOS does not allow made "_", the first six characters of the name (fewer
// when N has more than one digit), "~N", and the first three of the extension. Names
// beginning with "." keep that dot in front (".GIT"). Kept names are claimed first,
// then aliases are numbered in the byte order of the host names, so the same directory
// content always gives the same short names. A name pinned to its alias (a part of a
// drive's current directory) keeps that alias, which no other name then takes, also
// while the pinned name is gone.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/pstring.h"

namespace plat::names {

// Host names of one directory held to their short names.
using PinnedNames = std::unordered_map<std::string, Str12>;

// The short names of one directory's host names, which must be given in ascending
// byte order without duplicates; out[i] belongs to sorted[i].
void MakeShortNames(const std::vector<std::string_view>& sorted, std::vector<Str12>& out,
                    const PinnedNames* pinned = nullptr);

// An alias for a CP437 name that clashes with one of taken (upper-case short names),
// made as above with the lowest number free; it joins taken.
Str12 NextAlias(std::string_view name, std::unordered_set<std::string>& taken);

// The 11-character directory-entry form of a short name: the name blank-padded to 8,
// the extension to 3 ("." and ".." and leading-dot names keep their dot in the name).
void ToFcbName(std::string_view shortName, char out[11]);

}  // namespace plat::names
