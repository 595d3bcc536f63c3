// Directory search (find first and next): DOS wildcards over 8.3 names and the DOS
// rules for search attributes.
#include <cstring>

#include "platform/base/cp437_names.h"
#include "platform/base/short_names.h"
#include "platform/dos/dos_table.h"
#include "platform/dos_api/dos.h"

namespace plat::dos {

struct SearchRec::State {
    std::vector<DirEntry> entries;
    std::size_t next = 0;
    Result endCode = Result::NoMoreFiles;       // what the search gives after the last entry
    std::optional<std::uint64_t> failedSector;  // with a disk error as endCode
    char pattern[11];
    std::uint8_t attr = 0;
};

namespace {

// The 11-character form of a search name: "*" fills the rest of its part with "?",
// a name without a dot has a blank extension, characters beyond 8 and 3 are ignored.
void PatternFcb(std::string_view pat, char out[11]) {
    std::memset(out, ' ', 11);
    std::string up = names::DosUpper(pat);
    std::string_view p = up;
    if (p == "." || p == "..") {
        std::memcpy(out, p.data(), p.size());
        return;
    }
    std::size_t dot = p.find('.', p.empty() || p[0] != '.' ? 0 : 1);
    std::string_view base = dot == std::string_view::npos ? p : p.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : p.substr(dot + 1);
    auto fill = [](std::string_view part, char* dst, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                for (std::size_t k = i; k < width; ++k) dst[k] = '?';
                return;
            }
            dst[i] = part[i];
        }
    };
    fill(base, out, 8);
    fill(ext, out + 8, 3);
}

bool NameMatches(const char pattern[11], const Str12& name) {
    char fcb[11];
    names::ToFcbName(name.view(), fcb);
    for (int i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != fcb[i]) return false;
    return true;
}

// Plain files are always found; hidden, system and directory entries only when the
// search asks for them; the label never.
bool AttrMatches(std::uint8_t searchAttr, std::uint8_t entryAttr) {
    if (entryAttr & attr::VolumeId) return false;
    constexpr std::uint8_t special = attr::Hidden | attr::System | attr::Directory;
    return (entryAttr & special & ~searchAttr) == 0;
}

void Fill(SearchRec& rec, const DirEntry& e) {
    rec.Attr = e.attr;
    rec.Time = e.time;
    rec.Date = e.date;
    rec.Size = e.size;
    rec.Name = e.name;
    rec.LongName = e.longName;
}

void Clear(SearchRec& rec) {
    rec.Attr = 0;
    rec.Time = rec.Date = 0;
    rec.Size = 0;
    rec.Name.clear();
    rec.LongName.clear();
    rec.FailedSector.reset();
}

}  // namespace

// The short name a pattern without wildcards names: its FCB form, blanks dropped.
std::string NameOfPattern(const char pattern[11]) {
    auto part = [&](std::size_t from, std::size_t width) {
        std::string_view p(pattern + from, width);
        while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
        return p;
    };
    std::string name(part(0, 8));
    if (const std::string_view ext = part(8, 3); !ext.empty()) name.append(".").append(ext);
    return name;
}

Result FindIn(Drive& d, const DirPath& dir, std::string_view name, std::uint8_t attr, SearchRec& rec) {
    rec.state.reset();
    Clear(rec);
    auto st = std::make_shared<SearchRec::State>();
    PatternFcb(name.empty() ? std::string_view("*.*") : name, st->pattern);
    st->attr = attr;
    // A name without wildcards is looked up where the drive can. A directory that
    // could not be read to its end gives what was read, then the disk error in place
    // of "no more files".
    const bool one = !name.empty() && name.find_first_of("*?") == std::string_view::npos && name[0] != '.';
    const Result code = one ? d.ListNamed(dir, NameOfPattern(st->pattern), st->entries, &st->failedSector)
                            : d.List(dir, st->entries, &st->failedSector);
    if (Failed(code)) st->endCode = code;
    rec.state = std::move(st);
    Result found = FindNext(rec);
    if (found == Result::NoMoreFiles && name.find_first_of("*?") == std::string_view::npos && !name.empty())
        return Result::FileNotFound;
    return found;
}

Result FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec) {
    rec.state.reset();
    Clear(rec);
    ResolvedName r;
    if (Result code = ResolveName(pattern, r); Failed(code)) return code;
    return FindIn(*r.d, r.dir, r.name, attr, rec);
}

Result FindNext(SearchRec& rec) {
    SearchRec::State* st = rec.state.get();
    if (st == nullptr) return Result::NoMoreFiles;
    while (st->next < st->entries.size()) {
        const DirEntry& e = st->entries[st->next++];
        if (!AttrMatches(st->attr, e.attr) || !NameMatches(st->pattern, e.name)) continue;
        Fill(rec, e);
        return Result::Ok;
    }
    // The snapshot is no longer needed once the search has ended.
    Result end = st->endCode;
    if (Failed(end)) rec.FailedSector = st->failedSector;
    rec.state.reset();
    return end;
}

}  // namespace plat::dos
