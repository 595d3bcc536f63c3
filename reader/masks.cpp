/*
 * Decides by name alone which files and archives are read. WildMatch compares bytes exactly; case
 * is ignored in the Include and Exclude lists only because AnyMaskMatches goes through
 * NameMatches, which folds both sides first. ArchiveToRead passes the name on unfolded.
 */
#include "reader/masks.h"

#include "reader/name_mask.h"
#include "settings/defaults.h"

bool WildMatch(std::string_view name, std::string_view mask) {
    const std::size_t n = name.size(), m = mask.size();
    std::size_t i = 0, j = 0;  // next mask character, next name character
    bool mismatch = false;
    if (m > 0) {
        do {
            char c = mask[i];
            if (c == '*') {
                std::size_t end = mask.find_first_of("*?", i + 1);
                if (end == std::string_view::npos) end = m;
                std::string_view run = mask.substr(i + 1, end - (i + 1));
                if (!run.empty()) {
                    // Only the first occurrence is ever tried.
                    std::size_t p = j < n ? name.substr(j).find(run) : std::string_view::npos;
                    if (p == std::string_view::npos) {
                        mismatch = true;
                    } else {
                        // Both indexes jump past the run and never come back: *AB against XABAB
                        // takes the AB at 1, leaves j at 3 of 5 and so fails.
                        j += p + run.size();
                        i += run.size() + 1;
                    }
                } else if (i + 1 == m) {
                    j = n;  // a closing "*" takes the rest
                    i += 1;
                } else {
                    i += 1;
                }
            } else if (c == '?' || (j < n && c == name[j])) {
                i += 1;
                j += 1;
            } else {
                mismatch = true;
            }
        } while (i < m && j < n && !mismatch);
    }
    if (mismatch) return false;
    while (i < m && (mask[i] == '*' || mask[i] == '?')) ++i;
    // j can end past n, since a ? against an empty name still moves it to 1; hence >= and not ==.
    return i >= m && j >= n;
}

namespace {
bool AnyMaskMatches(std::string_view name, const std::array<Str12, kMasksPerList>& masks) {
    for (const Str12& mask : masks)
        if (!mask.empty() && NameMatches(name, mask.view())) return true;
    // A list of nothing but empty slots matches no name, so Include switched on with such a list
    // wants nothing.
    return false;
}
}  // namespace

bool FileWanted(std::string_view name, const DefaultsRecord& settings) {
    bool wanted = true;
    if (settings.ExcludeSwitch) wanted = !AnyMaskMatches(name, settings.MaskSet.Exclude);
    // Overwrites the Exclude answer: with both switches on, Include alone decides.
    if (settings.IncludeSwitch) wanted = AnyMaskMatches(name, settings.MaskSet.Include);
    return wanted;
}

const arch::ArchiveKind* ArchiveToRead(std::string_view name, const DefaultsRecord& settings) {
    if (!settings.ArchiveRead) return nullptr;
    return arch::ArchiveKindOf(name);
}
