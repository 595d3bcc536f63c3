// Erasing entries from the View screen.
#pragma once

struct BrowseFlags;

struct CatalogNode;

// Erase-entry: marks the entry deleted after Y.
void EraseEntry(BrowseFlags& browse, CatalogNode* entry);
