// What the row of each file that dupes may write needs beyond what the grouping keeps
// (its name, date and directory), gathered while the catalog file is read and kept
// compactly, so that only the rows of the groups chosen are ever made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/duplicate_groups.h"
#include "app/row_format.h"

class CandidateRows {
public:
    // The directories entered next lie on a volume of this label (as stored).
    void EnterVolume(std::string_view label);
    // A directory or archive of the volume entered last, numbered as the grouping
    // numbers them (in the order entered); its long path, empty without one.
    void EnterDirectory(std::string_view longPath = {});
    // A file, numbered as the grouping numbers them (in the order added), with its long
    // name and its path inside its node where the companion file gives them.
    void AddFile(double size, std::uint8_t attr, std::string_view comment, std::string_view longName = {},
                 std::string_view ownPath = {});

    // The file's row; its texts last as long as this and file.name do.
    RowText Row(const DuplicateFile& file, std::string_view directoryPath) const;

private:
    struct File {
        double size = 0;
        std::uint64_t comment : 48 = 0;  // its start in comments_
        std::uint64_t commentSize : 8 = 0;
        std::uint64_t attr : 8 = 0;
        std::uint64_t longs : 48 = 0;  // the start of its long name and own path in longs_
        std::uint64_t longNameSize : 16 = 0, ownPathSize : 16 = 0;
    };

    std::vector<std::string> labels_;
    mutable std::string longName_, longDirectory_;  // the long forms of the row made last
    std::vector<std::uint32_t> directoryLabels_;    // per directory, its volume's in labels_
    std::vector<std::string> directoryLongs_;       // per directory, its long path; empty without one
    std::vector<File> files_;
    std::string comments_;  // every comment, one after the other
    std::string longs_;     // every long name and own path, one after the other
};
