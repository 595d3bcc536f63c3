#include "app/duplicate_groups.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

int Compare(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

template <typename T>
int Compare(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Compares the paths dirA\nameA and dirB\nameB byte by byte without joining them.
int ComparePaths(std::string_view dirA, std::string_view nameA, std::string_view dirB, std::string_view nameB) {
    if (dirA == dirB) return Compare(nameA, nameB);
    const std::size_t common = std::min(dirA.size(), dirB.size());
    if (const int c = std::memcmp(dirA.data(), dirB.data(), common); c != 0) return c < 0 ? -1 : 1;
    auto at = [](std::string_view dir, std::string_view name, std::size_t i) -> unsigned char {
        if (i < dir.size()) return static_cast<unsigned char>(dir[i]);
        if (i == dir.size()) return '\\';
        return static_cast<unsigned char>(name[i - dir.size() - 1]);
    };
    const std::size_t lengthA = dirA.size() + 1 + nameA.size(), lengthB = dirB.size() + 1 + nameB.size();
    for (std::size_t i = common; i < lengthA && i < lengthB; ++i)
        if (const int c = Compare(at(dirA, nameA, i), at(dirB, nameB, i)); c != 0) return c;
    return Compare(lengthA, lengthB);
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

void DuplicateGroups::EnterDirectory(std::uint32_t volume, std::string_view path) {
    directories_.push_back({volume, std::string(path)});
}

void DuplicateGroups::AddFile(std::string_view name, std::uint64_t size, std::uint16_t date) {
    if (directories_.empty()) EnterDirectory(0, {});
    File f;
    f.name = name;
    f.date = date;
    f.directory = static_cast<std::uint32_t>(directories_.size() - 1);
    f.number = static_cast<std::uint32_t>(files_.size());
    f.size = size;
    files_.push_back(f);
    sorted_ = false;
}

int DuplicateGroups::CompareKeys(const File& a, const File& b) const {
    if (const int c = Compare(a.name.view(), b.name.view()); c != 0) return c;
    if (key_ == DuplicateKey::Name) return 0;
    if (const int c = Compare(a.size, b.size); c != 0) return c;
    if (key_ == DuplicateKey::NameSize) return 0;
    return Compare(a.date, b.date);
}

// By key, so that each group is a run, and in a run by path (then as added, for two
// files of one path, such as two members of one name in an archive).
bool DuplicateGroups::Before(const File& a, const File& b) const {
    if (const int c = CompareKeys(a, b); c != 0) return c < 0;
    const Directory& da = directories_[a.directory];
    const Directory& db = directories_[b.directory];
    if (const int c = ComparePaths(da.path, a.name.view(), db.path, b.name.view()); c != 0) return c < 0;
    return a.number < b.number;
}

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
            if (holds([&](std::uint32_t v) { return v != unique->volume; })) continue;
            for (std::size_t i = first; i < end; ++i) groups.push_back({i, 1, files_[i].size});
            continue;
        }
        if (end - first < 2) continue;
        if (const auto* with = std::get_if<GroupsWithVolume>(&selection))
            if (!holds([&](std::uint32_t v) { return v == with->volume; })) continue;
        Group g{first, end - first, 0};
        for (std::size_t i = first; i < end; ++i) g.sum = SaturatingAdd(g.sum, files_[i].size);
        groups.push_back(g);
    }
    return groups;
}

void DuplicateGroups::Visit(const DuplicateSelection& selection,
                            const std::function<void(std::uint32_t, std::uint32_t)>& write) {
    if (!sorted_) {
        std::sort(files_.begin(), files_.end(), [this](const File& a, const File& b) { return Before(a, b); });
        sorted_ = true;
    }
    std::vector<Group> groups = Select(selection);
    // The runs stand in key order, so a stable sort by sum leaves ties by name, size, date.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.sum > b.sum; });
    std::uint32_t number = 0;
    for (const Group& g : groups) {
        ++number;
        for (std::size_t i = g.first; i < g.first + g.count; ++i) write(number, files_[i].number);
    }
}
