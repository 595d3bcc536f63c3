#include "catalog/volume_numbers.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "catalog/catalog_node.h"

namespace {

// The n whose label is name, if name is one: prefix, the digits NumberedLabel writes
// (three at least, no more leading zeros) and a colon.
unsigned NumberIn(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(':')) return 0;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    if (digits.size() < 3 || (digits.size() > 3 && digits[0] == '0')) return 0;
    unsigned n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc{} || end != digits.data() + digits.size()) return 0;
    return n;
}

}  // namespace

std::string NumberedLabel(std::string_view prefix, unsigned n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03u", n);
    std::string label(prefix);
    label += digits;
    label += ':';
    return label;
}

unsigned VolumeNumbers::LowestFree(const CatalogNode* root, std::string_view prefix) {
    if (!built_ || root != root_ || prefix != prefix_) {
        built_ = true;
        root_ = root;
        prefix_ = prefix;
        holders_.clear();
        runs_.clear();
        if (root != nullptr)
            for (const CatalogNode* v = root->Child(); v != nullptr; v = v->Next()) Linked(*v);
    }
    if (runs_.empty() || runs_.begin()->first != 1) return 1;
    return runs_.begin()->second + 1;
}

void VolumeNumbers::Count(const CatalogNode& volume, int delta) {
    if (!built_) return;
    const unsigned n = NumberIn(volume.Name.view(), prefix_);
    if (n == 0) return;
    if (delta > 0) {
        if (holders_[n]++ == 0) Take(n);
    } else if (auto it = holders_.find(n); it != holders_.end() && --it->second == 0) {
        holders_.erase(it);
        Give(n);
    }
}

// n joins the runs: it extends the run ending just below it, the one starting just
// above it, or both, which then merge.
void VolumeNumbers::Take(unsigned n) {
    auto above = runs_.upper_bound(n);
    const bool joinsBelow = above != runs_.begin() && std::prev(above)->second + 1 == n;
    const bool joinsAbove = above != runs_.end() && n != std::numeric_limits<unsigned>::max() && above->first == n + 1;
    if (joinsBelow) {
        auto below = std::prev(above);
        below->second = joinsAbove ? above->second : n;
        if (joinsAbove) runs_.erase(above);
    } else if (joinsAbove) {
        const unsigned last = above->second;
        runs_.erase(above);
        runs_.emplace(n, last);
    } else {
        runs_.emplace(n, n);
    }
}

// n leaves the run holding it, which shrinks or splits in two.
void VolumeNumbers::Give(unsigned n) {
    auto run = std::prev(runs_.upper_bound(n));
    const unsigned first = run->first, last = run->second;
    runs_.erase(run);
    if (first < n) runs_.emplace(first, n - 1);
    if (n < last) runs_.emplace(n + 1, last);
}
