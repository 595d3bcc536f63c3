/*
 * Collects files under the directories they were entered in, then reports those that share a key
 * of name, size and date. Callers enter a directory and add its files, and a visit sorts
 * everything on first use, so that files with equal keys form a run. The selection turns runs into
 * groups, which are handed out with the largest total size first. Adding anything marks the order
 * stale, and the next visit sorts again.
 */
#include "app/duplicate_groups.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#include "platform/base/cp437.h"

namespace {

template <typename T>
int Compare(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Compares the paths dirA\nameA and dirB\nameB byte by byte without joining them.
template <typename Name>
int ComparePaths(std::string_view dirA, const Name& nameA, std::string_view dirB, const Name& nameB) {
    const std::size_t common = std::min(dirA.size(), dirB.size());
    if (const int c = std::memcmp(dirA.data(), dirB.data(), common); c != 0) return c < 0 ? -1 : 1;
    // Gives byte i of the joined path: the directory, then one backslash, then the name. The loop
    // can start at common because the bytes before it are already known to be equal.
    auto at = [](std::string_view dir, const Name& name, std::size_t i) -> unsigned char {
        if (i < dir.size()) return static_cast<unsigned char>(dir[i]);
        if (i == dir.size()) return '\\';
        return name[i - dir.size() - 1];
    };
    const std::size_t lengthA = dirA.size() + 1 + nameA.size(), lengthB = dirB.size() + 1 + nameB.size();
    for (std::size_t i = common; i < lengthA && i < lengthB; ++i)
        if (const int c = Compare(at(dirA, nameA, i), at(dirB, nameB, i)); c != 0) return c;
    return Compare(lengthA, lengthB);
}

// Whether a\ comes before b\, and whether a\ begins b\.
bool JoinedBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    if (const int c = std::memcmp(a.data(), b.data(), common); c != 0) return c < 0;
    // A path that has ended counts as going on with a backslash. That keeps a directory next to
    // what lies under it: "V:\A-B" sorts before "V:\A", as '-' is below '\', instead of falling
    // between "V:\A" and "V:\A\C". RankDirectories depends on this.
    const unsigned char nextA = a.size() > common ? static_cast<unsigned char>(a[common]) : '\\';
    const unsigned char nextB = b.size() > common ? static_cast<unsigned char>(b[common]) : '\\';
    if (nextA != nextB) return nextA < nextB;
    return a.size() < b.size() && a.size() == common;
}
bool JoinedBegins(std::string_view a, std::string_view b) {
    // "V:\A" begins "V:\A\C" and itself, but not "V:\AB".
    return b.size() >= a.size() && b.substr(0, a.size()) == a && (b.size() == a.size() || b[a.size()] == '\\');
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    // Comparing with the room left above a avoids the wrap-around that a + b could cause; a sum
    // too large stays at the maximum.
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

void DuplicateGroups::EnterDirectory(std::uint32_t volume, std::string_view path) {
    directories_.push_back({volume, std::string(path)});
    sorted_ = false;
}

void DuplicateGroups::AddFile(std::string_view name, std::uint64_t size, std::uint16_t date,
                              std::string_view longName) {
    // A file added before any directory goes to volume 0 with an empty path.
    if (directories_.empty()) EnterDirectory(0, {});
    // The file's number is its index in order of adding, so this must come before the push_back
    // below.
    if (!longName.empty()) longNames_.emplace_back(static_cast<std::uint32_t>(files_.size()), longName);
    File f;
    name = name.substr(0, 12);
    // Packs the name so that comparing two integers orders it byte by byte. The first 8 bytes fill
    // high from the top and the next 4 the upper half of low. "A.TXT" gives high
    // 0x412E545854000000 and low 5.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]));
        if (i < 8)
            f.name.high |= byte << (56 - 8 * i);
        else
            f.name.low |= byte << (56 - 8 * (i - 8));
    }
    // The length sits in the lowest byte, clear of the name's bytes, so names that differ only in
    // trailing zero bytes stay distinct.
    f.name.low |= name.size();
    f.date = date;
    f.directory = static_cast<std::uint32_t>(directories_.size() - 1);
    f.number = static_cast<std::uint32_t>(files_.size());
    f.size = size;
    files_.push_back(f);
    sorted_ = false;
}

// Numbers the directories in path order and notes for each the last rank that lies under it. For
// "V:\A", "V:\A\C" and "V:\B" the ranks are 0, 1 and 2, and lastUnder is 1, 1 and 2. Nested can
// then compare numbers instead of paths.
void DuplicateGroups::RankDirectories() {
    std::vector<std::uint32_t> order(directories_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return JoinedBefore(directories_[a].path, directories_[b].path);
    });
    std::vector<std::uint32_t> open;  // the paths that begin the one at hand, shortest first
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        Directory& d = directories_[order[k]];
        // Equal paths share a rank, as when a directory is entered twice or two volumes have the
        // same path.
        if (k > 0 && directories_[order[k - 1]].path != d.path) ++rank;
        d.rank = d.lastUnder = rank;
        while (!open.empty() && !JoinedBegins(directories_[open.back()].path, d.path)) open.pop_back();
        for (std::uint32_t outer : open) directories_[outer].lastUnder = rank;
        open.push_back(order[k]);
    }
}

// Gives every file a UTF-8 key, so that long names and converted short names can be compared with
// each other. The keys are indexed by file number, not position, because sorting moves the files.
void DuplicateGroups::MakeKeys() {
    keys_.assign(files_.size(), {});
    std::string name;
    for (const File& f : files_) {
        name.clear();
        for (std::size_t k = 0; k < f.name.size(); ++k) name += static_cast<char>(f.name[k]);
        keys_[f.number] = plat::Cp437ToUtf8(name);
    }
    // A long name replaces the key made from the short name.
    for (const auto& [number, longName] : longNames_) keys_[number] = longName;
}

int DuplicateGroups::CompareKeys(const File& a, const File& b) const {
    if (!keys_.empty()) {
        if (const int c = KeyOf(a).compare(KeyOf(b)); c != 0) return c < 0 ? -1 : 1;
    } else if (a.name != b.name) {
        return a.name < b.name ? -1 : 1;
    }
    if (key_ == DuplicateKey::Name) return 0;
    if (const int c = Compare(a.size, b.size); c != 0) return c;
    if (key_ == DuplicateKey::NameSize) return 0;
    return Compare(a.date, b.date);
}

// Whether one file's directory path, with its "\\", begins the other's: only then can
// their names decide between their paths.
bool DuplicateGroups::Nested(const File& a, const File& b) const {
    const Directory& da = directories_[a.directory];
    const Directory& db = directories_[b.directory];
    if (da.rank == db.rank) return false;
    // The ranks under a directory are contiguous, so one bound is enough to tell whether the
    // higher rank lies inside the lower one.
    return da.rank < db.rank ? db.rank <= da.lastUnder : da.rank <= db.lastUnder;
}

// By key, so that each group is a run, and in a run by path (then as added, for two
// files of one path, such as two members of one name in an archive).
bool DuplicateGroups::Before(const File& a, const File& b) const {
    if (const int c = CompareKeys(a, b); c != 0) return c < 0;
    if (a.rank == b.rank) return a.number < b.number;
    // Without nesting the paths already differ in their directory parts, which the ranks have
    // ordered.
    if (!Nested(a, b)) return a.rank < b.rank;
    // With nesting the rank can mislead: "V:\A" ranks before "V:\A\C", yet "V:\A\X.TXT" comes
    // after "V:\A\C\X.TXT", since X is above C.
    const int c = ComparePaths(directories_[a.directory].path, a.name, directories_[b.directory].path, b.name);
    return c != 0 ? c < 0 : a.number < b.number;
}

// First by key and the directories' ranks, as numbers, which orders the paths of a run
// unless two of its directories nest; such a run (in order, two neighbours nest) is
// sorted again by its whole paths.
void DuplicateGroups::Sort() {
    RankDirectories();
    for (File& f : files_) f.rank = directories_[f.directory].rank;
    auto by = [this](auto fields) {
        std::sort(files_.begin(), files_.end(),
                  [fields](const File& a, const File& b) { return fields(a) < fields(b); });
    };
    // Text keys are built only if some file has a long name; otherwise the packed integers are
    // compared.
    if (!longNames_.empty()) MakeKeys();
    if (!keys_.empty()) {
        by([this](const File& f) {
            // A field outside the key becomes 0 for every file, so it ties and leaves the order to
            // rank and number.
            const bool size = key_ != DuplicateKey::Name, date = key_ == DuplicateKey::NameSizeDate;
            return std::make_tuple(KeyOf(f), size ? f.size : 0, date ? f.date : 0, f.rank, f.number);
        });
    } else if (key_ == DuplicateKey::Name)
        by([](const File& f) { return std::tie(f.name.high, f.name.low, f.rank, f.number); });
    else if (key_ == DuplicateKey::NameSize)
        by([](const File& f) { return std::tie(f.name.high, f.name.low, f.size, f.rank, f.number); });
    else if (key_ == DuplicateKey::NameSizeDate)
        by([](const File& f) { return std::tie(f.name.high, f.name.low, f.size, f.date, f.rank, f.number); });
    for (std::size_t first = 0, end = 0; first < files_.size(); first = end) {
        bool nested = false;
        // Checking neighbours is enough: a file ranked between an outer directory and one inside
        // it also lies under the outer one.
        for (end = first + 1; end < files_.size() && CompareKeys(files_[first], files_[end]) == 0; ++end)
            nested = nested || Nested(files_[end - 1], files_[end]);
        const auto from = files_.begin() + static_cast<std::ptrdiff_t>(first);
        if (nested)
            std::sort(from, from + static_cast<std::ptrdiff_t>(end - first),
                      [this](const File& a, const File& b) { return Before(a, b); });
    }
}

// Walks the runs of equal keys, so files_ must be sorted already. The groups come out in key
// order.
std::vector<DuplicateGroups::Group> DuplicateGroups::Select(const DuplicateSelection& selection) const {
    std::vector<Group> groups;
    for (std::size_t first = 0, end = 0; first < files_.size(); first = end) {
        end = first + 1;
        while (end < files_.size() && CompareKeys(files_[first], files_[end]) == 0) ++end;
        auto holds = [&](auto wanted) {
            for (std::size_t i = first; i < end; ++i)
                if (wanted(VolumeOf(files_[i]))) return true;
            return false;
        };
        if (const auto* unique = std::get_if<UniqueToVolume>(&selection)) {
            // One copy on another volume rules out the whole run. Otherwise each file becomes a
            // group of its own, even when the volume holds several copies.
            if (holds([&](std::uint32_t v) { return v != unique->volume; })) continue;
            for (std::size_t i = first; i < end; ++i) groups.push_back({i, 1, files_[i].size});
            continue;
        }
        if (end - first < 2) continue;
        // One copy on the volume is enough, and the group then keeps its copies on other volumes
        // too.
        if (const auto* with = std::get_if<GroupsWithVolume>(&selection))
            if (!holds([&](std::uint32_t v) { return v == with->volume; })) continue;
        Group g{first, end - first, 0};
        // The sum counts every copy: three files of 1000 bytes give 3000.
        for (std::size_t i = first; i < end; ++i) g.sum = SaturatingAdd(g.sum, files_[i].size);
        groups.push_back(g);
    }
    return groups;
}

void DuplicateGroups::Visit(const DuplicateSelection& selection,
                            const std::function<bool(const DuplicateFile&)>& write) {
    if (!sorted_) {
        Sort();
        sorted_ = true;
    }
    std::vector<Group> groups = Select(selection);
    // The runs stand in key order, so a stable sort by sum leaves ties by name, size, date.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.sum > b.sum; });
    DuplicateFile out;
    // out.name points into this buffer, which the next file overwrites, so write must copy a name
    // it wants to keep.
    char name[12];
    for (const Group& g : groups) {
        ++out.group;
        for (std::size_t i = g.first; i < g.first + g.count; ++i) {
            const File& f = files_[i];
            const std::size_t size = std::min(f.name.size(), sizeof name);
            for (std::size_t k = 0; k < size; ++k) name[k] = static_cast<char>(f.name[k]);
            out.number = f.number;
            out.directory = f.directory;
            out.name = std::string_view(name, size);
            out.date = f.date;
            // A false result ends the whole visit, not just the current group.
            if (!write(out)) return;
        }
    }
}
