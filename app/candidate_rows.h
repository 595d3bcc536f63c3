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
    // numbers them (in the order entered).
    void EnterDirectory();
    // A file, numbered as the grouping numbers them (in the order added).
    void AddFile(double size, std::uint8_t attr, std::string_view comment);

    // The file's row; its texts last as long as this and file.name do.
    RowText Row(const DuplicateFile& file, std::string_view directoryPath) const;

private:
    struct File {
        double size = 0;
        std::uint64_t comment : 48 = 0;  // its start in comments_
        std::uint64_t commentSize : 8 = 0;
        std::uint64_t attr : 8 = 0;
    };

    std::vector<std::string> labels_;
    mutable std::string longName_, longDirectory_;  // the long forms of the row made last
    std::vector<std::uint32_t> directoryLabels_;    // per directory, its volume's in labels_
    std::vector<File> files_;
    std::string comments_;  // every comment, one after the other
};
