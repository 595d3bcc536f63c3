// Things of one volume that were listed but not entered, of one kind, told in one
// notice once the volume is read: how many, and the path of the first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SkippedPaths {
    long long count = 0;
    std::string first;

    void Add(std::string_view path) {
        if (count++ == 0) first = path;
    }
    // "N what, first: PATH"; none when nothing was skipped.
    std::optional<std::string> Notice(std::string_view what) const {
        if (count == 0) return std::nullopt;
        return std::to_string(count) + " " + std::string(what) + ", first: " + first;
    }
};
