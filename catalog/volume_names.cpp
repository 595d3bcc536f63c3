/*
 * Mirrors the root's child list in a multimap by name, and checks a node or place found there
 * against the nodes' own links before relying on it. A failed check leads to one rebuild, then to
 * walking the list. The map holds plain node pointers, so Leaving has to run while the volume
 * still exists under the name it was indexed by.
 */
#include "catalog/volume_names.h"

#include <cassert>

#include "catalog/catalog_node.h"

void VolumeNames::Build(CatalogNode* root) {
    built_ = true;
    root_ = root;
    sorted_ = true;
    volumes_.clear();
    std::string_view last;
    for (CatalogNode* v = root != nullptr ? root->Child() : nullptr; v != nullptr; v = v->Next()) {
        const std::string_view name = v->Name.view();
        if (name < last) sorted_ = false;
        last = name;
        // The end hint puts a name behind its equals already in the map, so they keep the list's
        // order and Find meets the first one.
        volumes_.emplace_hint(volumes_.end(), std::string(name), v);
    }
}

CatalogNode* VolumeNames::Find(CatalogNode* root, std::string_view name) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!built_ || root != root_ || attempt > 0) Build(root);
        const auto it = volumes_.lower_bound(name);
        if (it == volumes_.end() || it->first != name) {
            // Volumes are linked through LinkVolume, or the index would not know them.
            assert(FindChild(name, root) == nullptr);
            return nullptr;
        }
        CatalogNode* v = it->second;
        if (v->Parent() == root && v->Name.view() == name) return v;
    }
    return FindChild(name, root);
}

bool VolumeNames::PlaceOf(CatalogNode* root, std::string_view name, CatalogNode*& after) const {
    const auto at = volumes_.lower_bound(name);
    // lower_bound lands on the first equal name, so a new volume goes before its equals: with A,
    // C, C and the name C, after is A, and A's Next must be the first C.
    after = at == volumes_.begin() ? nullptr : std::prev(at)->second;
    if (after != nullptr && (after->Parent() != root || !(after->Name.view() < name))) return false;
    const CatalogNode* next = after != nullptr ? after->Next() : root->Child();
    const CatalogNode* indexed = at != volumes_.end() ? at->second : nullptr;
    return next == indexed;
}

void VolumeNames::Link(CatalogNode* root, CatalogNode* volume) {
    const std::string_view name = volume->Name.view();
    if (!built_ || root != root_) Build(root);
    CatalogNode* after = nullptr;
    if (sorted_ && !PlaceOf(root, name, after)) {
        Build(root);
        if (sorted_ && !PlaceOf(root, name, after)) sorted_ = false;
    }
    if (!sorted_) {
        InsertChild(volume, root);
        // The place InsertChild chose is not entered in the map, so the next Find or Link has to
        // rebuild it.
        built_ = false;
        return;
    }
    LinkChildAfter(volume, root, after);
    volumes_.emplace_hint(volumes_.lower_bound(name), std::string(name), volume);
}

void VolumeNames::Leaving(const CatalogNode& volume) {
    if (!built_) return;
    auto [first, last] = volumes_.equal_range(volume.Name.view());
    for (auto it = first; it != last; ++it) {
        // Volumes may share a name, so the pointer decides which entry goes.
        if (it->second == &volume) {
            volumes_.erase(it);
            return;
        }
    }
    built_ = false;  // not where the index has it: it was changed behind its back
}
