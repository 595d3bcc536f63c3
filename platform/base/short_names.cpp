/*
 * Gives the host names of a directory unique 8.3 names. MakeShortNames works in three passes over
 * the sorted names: pinned aliases, names that are valid as they stand, then numbered aliases for
 * the rest. The set of taken names joins the passes, so an earlier pass wins over a later one.
 * NextAlias makes a single alias against a set the caller holds, and ToFcbName lays a finished
 * name out in fixed columns.
 */
#include "platform/base/short_names.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/cp437_names.h"

namespace plat::names {
namespace {

// Splits a CP437 name into the part before the extension and the extension. A dot
// in front belongs to the name (".GIT" has no extension).
void SplitExt(std::string_view s, std::string_view& base, std::string_view& ext, bool& hasDot) {
    // The first dot position that counts as a separator. In ".GIT" the only dot is at 0, below 1,
    // so the whole text is the base. The results are views into s, which must outlive them.
    std::size_t from = (!s.empty() && s[0] == '.') ? 1 : 0;
    std::size_t dot = s.rfind('.');
    hasDot = dot != std::string_view::npos && dot >= from;
    if (!hasDot) {
        base = s;
        ext = {};
    } else {
        base = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

bool AllNameChars(std::string_view s) {
    for (char c : s)
        if (!DosNameChar(static_cast<unsigned char>(c))) return false;
    return true;
}

// The upper-cased CP437 form when the host name is itself a valid 8.3 name.
bool KeepsName(std::string_view host, std::string& upper) {
    std::string cp;
    // A character without a CP437 form rules the name out here, even if its "_" form would be
    // valid.
    if (!HostToCp437(host, cp)) return false;
    upper = DosUpper(cp);
    std::string_view base, ext;
    bool hasDot = false;
    SplitExt(upper, base, ext, hasDot);
    std::string_view stem = base;
    // The leading dot is skipped for the character check, which refuses dots, but it still counts
    // towards the 8 characters of base.
    if (!stem.empty() && stem[0] == '.') stem.remove_prefix(1);
    if (stem.empty() || base.size() > 8 || ext.size() > 3) return false;
    // "ABC." ends in a dot with nothing after it, so it is not kept and gets the alias ABC~1.
    if (hasDot && ext.empty()) return false;
    return AllNameChars(stem) && AllNameChars(ext);
}

// The parts an alias is made of: the cleaned name and extension (uncut), from a
// CP437 name.
void AliasPartsOf(std::string_view cp, std::string& base, std::string& ext) {
    std::string upper = DosUpper(cp);
    bool leadingDot = !upper.empty() && upper[0] == '.';
    // The leading dot is set aside before the last dot is sought, or ".GITIGNORE" would be all
    // extension. "A.B.C" splits into "A.B" and "C", and cleaning then gives "AB" and "C".
    std::string_view rest = leadingDot ? std::string_view(upper).substr(1) : std::string_view(upper);
    std::size_t dot = rest.rfind('.');
    std::string_view b = dot == std::string_view::npos ? rest : rest.substr(0, dot);
    std::string_view e = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    auto clean = [](std::string_view in, std::string& out) {
        for (char c : in) {
            if (c == ' ' || c == '.') continue;
            out += DosNameChar(static_cast<unsigned char>(c)) ? c : '_';
        }
    };
    base = leadingDot ? "." : "";
    clean(b, base);
    ext.clear();
    clean(e, ext);
    // The extension can be cut now, but the base stays uncut because its room depends on the
    // number of digits in the alias.
    if (ext.size() > 3) ext.resize(3);
}

void AliasParts(std::string_view host, std::string& base, std::string& ext) {
    std::string cp;
    // The result is ignored on purpose of the alias: each character that could not be converted is
    // already "_" in cp, which an alias may contain.
    HostToCp437(host, cp);
    AliasPartsOf(cp, base, ext);
}

std::string Candidate(const std::string& base, const std::string& ext, unsigned n) {
    std::string num = "~" + std::to_string(n);
    // The number takes its room from the base: "~1" leaves 6 characters, "~10" leaves 5, as in
    // DOCUM~10.TXT. With an empty base the name is just "~1".
    std::size_t keep = num.size() >= 8 ? 0 : 8 - num.size();
    keep = std::min(keep, std::size_t(6));
    std::string name = base.substr(0, std::min(base.size(), keep)) + num;
    if (!ext.empty()) name += "." + ext;
    return name;
}

}  // namespace

void MakeShortNames(const std::vector<std::string_view>& sorted, std::vector<Str12>& out, const PinnedNames* pinned) {
    out.assign(sorted.size(), Str12());
    std::unordered_set<std::string> taken;
    taken.reserve(sorted.size() * 2);
    std::vector<bool> kept(sorted.size(), false);
    if (pinned != nullptr && !pinned->empty()) {
        // Claimed before anything else, so that a name come since cannot take them.
        for (const auto& [host, alias] : *pinned) taken.insert(alias.str());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            auto it = pinned->find(std::string(sorted[i]));
            if (it == pinned->end()) continue;
            // No insert into taken is needed, as every pinned alias was claimed above.
            out[i] = it->second;
            kept[i] = true;
        }
    }
    std::string upper;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (kept[i]) continue;
        // The validity test comes first, so that a refused name claims nothing. The insert fails
        // when the upper-case form is gone already: after README.TXT, readme.txt is left for the
        // alias pass and becomes README~1.TXT.
        if (KeepsName(sorted[i], upper) && taken.insert(upper).second) {
            out[i] = upper;
            kept[i] = true;
        }
    }
    // The next number to try for each alias stem, so that many names sharing a stem
    // cost no more than one try each.
    std::unordered_map<std::string, unsigned> next;
    std::string base, ext;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (kept[i]) continue;
        AliasParts(sorted[i], base, ext);
        std::string stem = base.substr(0, std::min(base.size(), std::size_t(6))) + "." + ext;
        // A reference into the map, so raising n below also moves the counter for later names with
        // this stem.
        unsigned& n = next.try_emplace(stem, 1).first->second;
        // The counter is just a starting point; taken decides. With LONGFI~1.TXT kept, the first
        // alias of that stem fails at 1 and gets 2, and the next name starts at 3.
        std::string name = Candidate(base, ext, n);
        while (!taken.insert(name).second) name = Candidate(base, ext, ++n);
        ++n;
        out[i] = name;
    }
}

Str12 NextAlias(std::string_view name, std::unordered_set<std::string>& taken) {
    std::string base, ext;
    AliasPartsOf(name, base, ext);
    // Counts from 1 on each call, so a number that has become free in taken is used again.
    unsigned n = 1;
    std::string alias = Candidate(base, ext, n);
    while (!taken.insert(alias).second) alias = Candidate(base, ext, ++n);
    return Str12(alias);
}

void ToFcbName(std::string_view shortName, char out[11]) {
    for (int i = 0; i < 11; ++i) out[i] = ' ';
    std::string_view base = shortName, ext;
    // "." and ".." bypass the split: SplitExt would take the second dot of ".." for a separator
    // and leave a single dot as the name.
    if (shortName != "." && shortName != "..") {
        bool hasDot = false;
        SplitExt(shortName, base, ext, hasDot);
    }
    for (std::size_t i = 0; i < base.size() && i < 8; ++i) out[i] = base[i];
    for (std::size_t i = 0; i < ext.size() && i < 3; ++i) out[8 + i] = ext[i];
}

}  // namespace plat::names
