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
#include "catalog/long_names.h"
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

// The entries of the old volume that have long names, by their long paths: an alias
// (STRAND~1.TXT) may have gone to another file since, a long path has not.
std::unordered_map<std::string, CatalogNode*> LongPathIndex(CatalogNode* oldVolume) {
    std::unordered_map<std::string, CatalogNode*> index;
    if (oldVolume == nullptr || !long_names::Any()) return index;
    for (CatalogNode* d = oldVolume->Child(); d; d = d->Next())
        for (CatalogNode* e = d->Child(); e; e = e->Next())
            if (long_names::Has(e)) index.emplace(LongPathOf(*e), e);
    return index;
}

void UpdateVolume(ReaderState& reader, CatalogNode* volume) {
    CatalogNode* old = FindVolume(*reader.Catalog, volume->Name.view());
    if (old) MoveComment(old, volume);

    OldCatalogIndex index(reader.Catalog->Root);
    const std::unordered_map<std::string, CatalogNode*> byLongPath = LongPathIndex(old);
    for (CatalogNode* d = volume->Child(); d; d = d->Next()) {
        Str80 path = volume->Name;
        path += CommentText(d);
        CatalogNode* oldDir = index.FindDir(path.view());
        for (CatalogNode* e = d->Child(); e; e = e->Next()) {
            // By long path where both have one; by the DOS names where either lacks one.
            if (!byLongPath.empty() && long_names::Has(e)) {
                auto found = byLongPath.find(volume->Name.str() + LongPathOf(*e));
                if (found != byLongPath.end()) {
                    CarryComment(found->second, e);
                    continue;
                }
            }
            CatalogNode* oldEntry = oldDir ? index.FindEntry(oldDir, e->Name.view()) : nullptr;
            if (oldEntry && (!long_names::Has(oldEntry) || !long_names::Has(e))) CarryComment(oldEntry, e);
        }
    }
    if (old) DeleteVolume(*reader.Catalog, old);
}
