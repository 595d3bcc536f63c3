#include "reader/masks.h"

#include "settings/defaults.h"

bool WildMatch(std::string_view name, std::string_view mask) {
    // 1-based indexes as the matcher is defined; at(s, k) is s[k] or NUL past the end.
    auto at = [](std::string_view s, std::size_t k) { return k <= s.size() ? s[k - 1] : '\0'; };
    const std::size_t n = name.size(), m = mask.size();
    std::size_t i = 1, j = 1;
    bool mismatch = false;
    if (m > 0) {
        do {
            char c = at(mask, i);
            if (c == '*') {
                std::size_t end = mask.find_first_of("*?", i);  // 0-based index of the next wildcard
                if (end == std::string_view::npos) end = m;
                std::string_view run = mask.substr(i, end - i);
                if (!run.empty()) {
                    // Only the first occurrence is ever tried.
                    std::size_t p = j <= n ? name.substr(j - 1).find(run) : std::string_view::npos;
                    if (p == std::string_view::npos) {
                        mismatch = true;
                    } else {
                        j += p + run.size();
                        i += run.size() + 1;
                    }
                } else if (i == m) {
                    j = n + 1;
                    i += 1;
                } else {
                    i += 1;
                }
            } else if (c == '?' || (j <= n && c == at(name, j))) {
                i += 1;
                j += 1;
            } else {
                mismatch = true;
            }
        } while (i <= m && j <= n && !mismatch);
    }
    if (mismatch) return false;
    while (i <= m && (at(mask, i) == '*' || at(mask, i) == '?')) ++i;
    return i > m && j > n;
}

namespace {
bool AnyMaskMatches(std::string_view name, const std::array<Str12, kMasksPerList>& masks) {
    for (const Str12& mask : masks)
        if (!mask.empty() && WildMatch(name, mask)) return true;
    return false;
}
}  // namespace

bool FileWanted(std::string_view name) {
    bool wanted = true;
    if (Defaults.ExcludeSwitch) wanted = !AnyMaskMatches(name, Defaults.MaskSet.Exclude);
    if (Defaults.IncludeSwitch) wanted = AnyMaskMatches(name, Defaults.MaskSet.Include);
    return wanted;
}

std::optional<arch::ArchiveKind> ArchiveToRead(std::string_view name) {
    if (!Defaults.ArchiveRead) return std::nullopt;
    return arch::ArchiveKindOf(name);
}
