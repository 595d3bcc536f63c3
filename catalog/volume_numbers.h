// The numbers that made-up labels (auto-Name followed by 001, 002 ... 999, 1000 ...)
// of the catalog's volumes hold, so that the lowest free one is found at once instead of
// trying 1, 2, 3 ... against every volume. Kept with the catalog: the volumes linked
// and deleted through LinkVolume and DeleteVolume keep it up to date; anything that
// replaces the root's volumes wholesale (a new catalog, a catalog read) forgets it, and
// the next question rebuilds it from the volumes in one pass.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct CatalogNode;

class VolumeNumbers {
public:
    // The lowest n >= 1 for which prefix + n (three digits at least) + ":" names no
    // volume under root.
    unsigned LowestFree(const CatalogNode* root, std::string_view prefix);
    // volume has been linked under the root / is about to leave it.
    void Linked(const CatalogNode& volume) { Count(volume, +1); }
    void Leaving(const CatalogNode& volume) { Count(volume, -1); }
    void Forget() { built_ = false; }

private:
    void Count(const CatalogNode& volume, int delta);
    void Take(unsigned n);
    void Give(unsigned n);

    bool built_ = false;
    const CatalogNode* root_ = nullptr;
    std::string prefix_;
    std::map<unsigned, unsigned> holders_;  // number -> volumes named with it (a file may repeat one)
    std::map<unsigned, unsigned> runs_;     // the numbers held, as runs first -> last
};

// The label made of prefix and n, with its colon: DISK + 7 gives DISK007:.
std::string NumberedLabel(std::string_view prefix, unsigned n);
