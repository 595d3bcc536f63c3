// The Update screen.
#pragma once

struct CatalogState;
struct DefaultsRecord;
struct ReaderState;

// The Update screen ("Read disks into catalog") until Esc, reading into catalog with
// the masks and switches of settings.
void UpdateScreen(ReaderState& reader, CatalogState& catalog, const DefaultsRecord& settings);
