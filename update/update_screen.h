// The Update screen.
#pragma once

struct CatalogState;
struct DefaultsRecord;

// The Update screen ("Read disks into catalog") until Esc, reading into catalog with
// the masks and switches of settings.
void UpdateScreen(CatalogState& catalog, const DefaultsRecord& settings);
