// Deleting whole volumes.
#pragma once

// The Delete-volumes command: the volume list; D then Y deletes the selected volume.
struct BrowseFlags;
struct CatalogState;
struct DefaultsRecord;
struct PrintStateRecord;

void DeleteVolumes(BrowseFlags& browse, CatalogState& catalog, DefaultsRecord& settings, PrintStateRecord& printing);
