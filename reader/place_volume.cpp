/*
 * Gives a newly read volume a name that is free in the catalog, then links it there. Descriptions
 * and path prefixes come after the naming loop, because the prefix is made from the final name. A
 * false return leaves the volume unlinked.
 */
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "reader/descriptions.h"
#include "reader/reader.h"
#include "reader/volume_questions.h"

bool PlaceVolume(ReaderState& reader, CatalogNode* volume, VolumeLabel& label, VolumeQuestions& questions,
                 std::optional<std::string_view> descriptionsRoot) {
    if (!label) {
        label = questions.NewLabel(volume, label);
        if (!label) return false;
    }
    // Tests volume->Name, not label, so NewLabel has to rename the volume itself; a cancelled
    // relabel just brings the same clash up again.
    while (FindVolume(*reader.Catalog, volume->Name.view()) != nullptr) {
        switch (questions.Clash(volume)) {
            case ClashAnswer::Update: UpdateVolume(reader, volume); break;
            case ClashAnswer::Relabel:
                if (VolumeLabel typed = questions.NewLabel(volume, label)) label = typed;
                break;
            case ClashAnswer::GiveUp: return false;
        }
    }
    if (reader.Catalog->LowMem) return false;
    if (descriptionsRoot) TakeDescriptions(volume, *descriptionsRoot);
    PrefixPaths(volume);
    LinkVolume(*reader.Catalog, volume);
    reader.Catalog->Modified = true;
    return true;
}
