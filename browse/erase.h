// Erasing entries from the View screen.
#pragma once

struct CatalogNode;

// Erase-entry: marks the entry deleted after Y.
void EraseEntry(CatalogNode* entry);
