// The catalog's volumes by name, so that an add finds a clash and the place of a new
// volume without walking every volume. Kept as VolumeNumbers is: LinkVolume and
// DeleteVolume keep it up to date, a read or a new catalog forgets it, and the next
// question rebuilds it in one pass. Volumes in name order, as InsertChild keeps them,
// are placed from it; a root whose volumes are in another order (a hand-edited file)
// is walked as before. A volume found, and the place found for a new one, are checked
// against the links they rest on, and a change made behind the index's back has it
// rebuilt.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

struct CatalogNode;

class VolumeNames {
public:
    // The first volume under root named name, as FindChild finds it.
    CatalogNode* Find(CatalogNode* root, std::string_view name);
    // Links volume under root where InsertChild puts it.
    void Link(CatalogNode* root, CatalogNode* volume);
    // volume is about to leave the root.
    void Leaving(const CatalogNode& volume);
    void Forget() { built_ = false; }

private:
    void Build(CatalogNode* root);
    // Where volume goes when the index holds: after the node given (null: first), or
    // false when the links do not bear the index out.
    bool PlaceOf(CatalogNode* root, std::string_view name, CatalogNode*& after) const;

    bool built_ = false;
    bool sorted_ = false;
    const CatalogNode* root_ = nullptr;
    // In the order of the root's list among equal names too.
    std::multimap<std::string, CatalogNode*, std::less<>> volumes_;
};
