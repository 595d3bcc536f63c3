// The files of a catalog grouped by name (and size, and date) across every volume,
// as `dexlo dupes` writes them. It knows nothing of the catalog tree or of rows: a
// reader hands it each directory or archive and the files in it, and gets back, group
// by group, the numbers of the files to write.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What two files must share to be copies of each other; the name always, as stored
// (the long name where a file has one).
enum class DuplicateKey { Name, NameSize, NameSizeDate };

// Every group of two or more files.
struct EveryGroup {};
// The groups that hold a file of this volume.
struct GroupsWithVolume {
    std::uint32_t volume = 0;
};
// The files of this volume that have no copy on any other volume, each a group of its own.
struct UniqueToVolume {
    std::uint32_t volume = 0;
};
using DuplicateSelection = std::variant<EveryGroup, GroupsWithVolume, UniqueToVolume>;

// A file of a selected group, as Visit hands it over; the name lasts for the call.
struct DuplicateFile {
    std::uint32_t group = 0;      // from 1
    std::uint32_t number = 0;     // the file's, in the order added
    std::uint32_t directory = 0;  // the directory's, in the order entered, from 0
    std::string_view name;
    std::uint16_t date = 0;
};

class DuplicateGroups {
public:
    explicit DuplicateGroups(DuplicateKey key) : key_(key) {}

    // The files added next lie in this directory or archive (its path as catalogued,
    // without the "\" that joins it to a name) of the volume numbered volume. Volumes
    // are the caller's numbers; files of one number are on one volume.
    void EnterDirectory(std::uint32_t volume, std::string_view path);
    // Adds a file of the directory entered last (the name's first 12 bytes); files are
    // numbered from 0 in the order they are added. A file with a long name (UTF-8) is
    // known by it; then the others are known by their names in UTF-8.
    void AddFile(std::string_view name, std::uint64_t size, std::uint16_t date, std::string_view longName = {});
    std::size_t Files() const { return files_.size(); }

    // The path of a directory entered, by its number.
    std::string_view Path(std::uint32_t directory) const { return directories_[directory].path; }

    // Calls write for each file of each selected group, until it returns false: groups
    // numbered from 1 in the order of the sum of their files' sizes, largest first, ties
    // by name, then size, then date; files in a group by path.
    void Visit(const DuplicateSelection& selection, const std::function<bool(const DuplicateFile&)>& write);

private:
    // The name's 12 bytes big-endian, zero-padded, and its length last: comparing the
    // two numbers compares the names byte by byte, a shorter prefix first.
    struct Name {
        std::uint64_t high = 0, low = 0;
        auto operator<=>(const Name&) const = default;
        std::size_t size() const { return low & 0xFF; }
        unsigned char operator[](std::size_t i) const {
            return static_cast<unsigned char>(i < 8 ? high >> (56 - 8 * i) : low >> (56 - 8 * (i - 8)));
        }
    };
    struct File {
        Name name;
        std::uint64_t size = 0;
        std::uint32_t directory = 0;
        std::uint32_t number = 0;
        std::uint32_t rank = 0;  // the directory's, while sorting
        std::uint16_t date = 0;
    };
    struct Directory {
        std::uint32_t volume = 0;
        std::string path;
        // Its place among the paths in order, and the last place of a path it begins
        // (with the "\\" after each), so that most paths compare by two numbers.
        std::uint32_t rank = 0, lastUnder = 0;
    };
    struct Group {
        std::size_t first = 0, count = 0;
        std::uint64_t sum = 0;
    };

    void RankDirectories();
    void Sort();
    bool Nested(const File& a, const File& b) const;
    int CompareKeys(const File& a, const File& b) const;
    bool Before(const File& a, const File& b) const;
    std::uint32_t VolumeOf(const File& f) const { return directories_[f.directory].volume; }
    std::vector<Group> Select(const DuplicateSelection& selection) const;

    // The name a file is known by when some file has a long name, by its number.
    std::string_view KeyOf(const File& f) const { return keys_[f.number]; }
    void MakeKeys();

    DuplicateKey key_;
    std::vector<std::pair<std::uint32_t, std::string>> longNames_;  // by file number, in order
    std::vector<std::string> keys_;  // made each time the files are sorted, if longNames_ holds any
    std::vector<Directory> directories_;
    std::vector<File> files_;
    bool sorted_ = false;
};
