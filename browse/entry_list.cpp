#include "browse/entry_list.h"

#include "catalog/catalog_node.h"
#include "catalog/entry_list.h"
#include "catalog/node_arena.h"
#include "reader/masks.h"
#include "settings/defaults.h"
#include "ui/messages.h"

namespace {

// Volumes are always listed, whatever the masks; without a mask switch on, every node
// is (the test is asked once a list, not once a node: lists may hold millions).
bool MasksOn(const DefaultsRecord& settings) { return settings.IncludeSwitch || settings.ExcludeSwitch; }
bool Listed(const DefaultsRecord& settings, const CatalogNode* node, bool masks) {
    return !masks || node->Attr == kVolumeAttr || FileWanted(node->Name.view(), settings);
}

// Allocates the block of an empty list of count places, or shows the memory message.
EntryListPtr NewList(const ColorSet& colors, std::int64_t count) {
    if (count < 0) count = 0;
    if (ListBlockBytes(count) >= plat::MemAvail()) {
        ShowNoMemory(colors);
        return nullptr;
    }
    auto list = std::make_unique<EntryList>();
    list->Charge = plat::HeapCharge(ListBlockBytes(count));
    // Only the first Count places are ever read, each after it was filled.
    if (count > 0) list->Entries = std::make_unique_for_overwrite<CatalogNode*[]>(static_cast<std::size_t>(count));
    return list;
}

// Stores the listed children of node from position list.Count + 1 on, up to the
// block's size; returns false when the block is full.
bool FillFrom(const DefaultsRecord& settings, EntryList& list, std::int64_t capacity, const CatalogNode* node,
              bool masks) {
    for (CatalogNode* c = node->Child(); c != nullptr; c = c->Next()) {
        if (!Listed(settings, c, masks)) continue;
        if (list.Count >= capacity) return false;
        list[++list.Count] = c;
    }
    return true;
}

}  // namespace

std::int64_t CountEntries(const DefaultsRecord& settings, const CatalogNode* node) {
    if (node == nullptr) return 0;
    const bool masks = MasksOn(settings);
    std::int64_t n = 0;
    for (const CatalogNode* c = node->Child(); c != nullptr; c = c->Next())
        if (Listed(settings, c, masks)) ++n;
    return n;
}

// The count of a list never changes afterwards; should the tree hold fewer nodes than
// the caller counted, the list is only as long as what was found, so that no entry is
// ever nil.
EntryListPtr ListEntries(const DefaultsRecord& settings, const CatalogNode* node, std::int64_t count) {
    const ColorSet& colors = settings.Colors;
    EntryListPtr list = NewList(colors, count);
    if (list && node != nullptr) {
        list->Dir = node;
        FillFrom(settings, *list, count, node, MasksOn(settings));
    }
    return list;
}

std::int64_t CountAllEntries(const DefaultsRecord& settings, const CatalogNode* root) {
    std::int64_t n = 0;
    if (root == nullptr) return 0;
    for (const CatalogNode* vol = root->Child(); vol != nullptr; vol = vol->Next())
        for (const CatalogNode* dir = vol->Child(); dir != nullptr; dir = dir->Next()) n += CountEntries(settings, dir);
    return n;
}

EntryListPtr ListAllEntries(const DefaultsRecord& settings, const CatalogNode* root, std::int64_t count) {
    const ColorSet& colors = settings.Colors;
    EntryListPtr list = NewList(colors, count);
    if (!list || root == nullptr) return list;
    const bool masks = MasksOn(settings);
    for (const CatalogNode* vol = root->Child(); vol != nullptr; vol = vol->Next())
        for (const CatalogNode* dir = vol->Child(); dir != nullptr; dir = dir->Next())
            if (!FillFrom(settings, *list, count, dir, masks)) return list;
    return list;
}

// The block is sized for every node the catalog holds, which no list exceeds; only the
// places filled are ever touched, so the memory taken, and the charge, is the list's.
EntryListPtr ListWholeCatalog(const DefaultsRecord& settings, const CatalogNode* root) {
    const ColorSet& colors = settings.Colors;
    if (root == nullptr) return ListFits(0) ? NewList(colors, 0) : nullptr;
    const std::int64_t bound = NodeArena::Live();
    auto entries = std::make_unique_for_overwrite<CatalogNode*[]>(static_cast<std::size_t>(bound));
    std::int64_t count = 0;
    const bool masks = MasksOn(settings);
    for (const CatalogNode* vol = root->Child(); vol != nullptr; vol = vol->Next())
        for (const CatalogNode* dir = vol->Child(); dir != nullptr; dir = dir->Next())
            for (CatalogNode* c = dir->Child(); c != nullptr; c = c->Next())
                if (Listed(settings, c, masks) && count < bound) entries[static_cast<std::size_t>(count++)] = c;
    if (!ListFits(count)) return nullptr;  // the rule NewList checks is then met as well
    auto list = std::make_unique<EntryList>();
    list->Charge = plat::HeapCharge(ListBlockBytes(count));
    list->Count = count;
    list->Entries = std::move(entries);
    return list;
}
