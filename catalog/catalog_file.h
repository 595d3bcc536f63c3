// The catalog file and the Read and Write commands.
#pragma once

#include <string_view>

struct CatalogNode;
struct CatalogState;

extern bool CatalogIoError;

void WriteLevel(CatalogNode* node);
// Reads the children of parent; lowMem is set when the heap ran low.
void ReadLevel(CatalogNode* parent, bool& lowMem);
// The Write command: asks for the name and writes the tree.
void WriteCatalog(CatalogState& catalog, int x, int y);
// The Read command: offers to save changes, then starts a catalog named newName and
// reads the file asked for into it.
void ReadCatalog(CatalogState& catalog, std::string_view newName, int x, int y);
// Offers to save unsaved changes; false when the user called the command off.
bool ConfirmSaveChanges(CatalogState& catalog, int x, int y);
// The empty catalog named name, with the "one moment" line while the old one goes.
void StartNewCatalog(CatalogState& catalog, std::string_view name);
