// Deleting whole volumes.
#pragma once

// The Delete-volumes command: the volume list; D then Y deletes the selected volume.
struct CatalogState;
struct DefaultsRecord;

void DeleteVolumes(CatalogState& catalog, DefaultsRecord& settings);
