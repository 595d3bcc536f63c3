// Carrying comments over from the catalog's old volume of the same name. The lookups
// are those of FindDirNode and FindChild, answered from hash indexes built once, so
// an update of a volume of 100,000 entries is not quadratic; the first node in list
// order wins, as with the linear lookups.
#include <string>
#include <string_view>
#include <unordered_map>

#include "archive/archive_node.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/terminal/video.h"
#include "reader/reader.h"
#include "settings/defaults.h"

namespace {

using NameIndex = std::unordered_map<std::string_view, CatalogNode*>;

class OldCatalogIndex {
public:
    explicit OldCatalogIndex(CatalogNode* root) : root_(root) {}

    CatalogNode* FindDir(std::string_view path) {
        std::string volumeName(VolumeNameOf(path));
        auto [it, fresh] = dirsByVolume_.try_emplace(volumeName);
        if (fresh) {
            CatalogNode* volume = FindChild(volumeName, root_);
            if (volume)
                for (CatalogNode* d = volume->Child(); d; d = d->Next())
                    if (d->HasComment()) it->second.emplace(d->Comment(), d);
        }
        auto found = it->second.find(path);
        return found == it->second.end() ? nullptr : found->second;
    }

    CatalogNode* FindEntry(CatalogNode* dir, std::string_view name) {
        auto [it, fresh] = entriesByDir_.try_emplace(dir);
        if (fresh)
            for (CatalogNode* e = dir->Child(); e; e = e->Next()) it->second.emplace(e->Name.view(), e);
        auto found = it->second.find(name);
        return found == it->second.end() ? nullptr : found->second;
    }

private:
    CatalogNode* root_;
    std::unordered_map<std::string, NameIndex> dirsByVolume_;
    std::unordered_map<CatalogNode*, NameIndex> entriesByDir_;
};

// The old entry's comment comes over to the entry read now. A damage mark goes with
// what this read found: a new mark follows the old comment, an old mark on an entry
// read whole now is dropped.
void CarryComment(CatalogNode* old, CatalogNode* fresh) {
    const std::string mark(fresh->Comment());  // the read gives entries no other comment
    const std::string kept(arch::WithoutDamageNote(old->Comment()));
    if (kept.size() == old->Comment().size()) {
        MoveComment(old, fresh);
    } else if (kept.empty()) {
        FreeComment(fresh);
    } else {
        SetComment(fresh, kept);
    }
    if (!mark.empty()) arch::NoteDamage(fresh, mark);
}

}  // namespace

void UpdateVolume(ReaderState& reader, CatalogNode* volume) {
    CatalogNode* old = FindVolume(*reader.Catalog, volume->Name.view());
    if (old) MoveComment(old, volume);

    OldCatalogIndex index(reader.Catalog->Root);
    for (CatalogNode* d = volume->Child(); d; d = d->Next()) {
        Str80 path = volume->Name;
        path += CommentText(d);
        CatalogNode* oldDir = index.FindDir(path.view());
        if (!oldDir) continue;
        for (CatalogNode* e = d->Child(); e; e = e->Next()) {
            CatalogNode* oldEntry = index.FindEntry(oldDir, e->Name.view());
            if (oldEntry) CarryComment(oldEntry, e);
        }
    }
    if (old) DeleteVolume(*reader.Catalog, old);
}
