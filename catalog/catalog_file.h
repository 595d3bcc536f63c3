// The catalog file and the Read and Write commands.
#pragma once

struct CatalogNode;

extern bool CatalogIoError;

void WriteLevel(CatalogNode* node);
void ReadLevel(CatalogNode* parent);
void WriteCatalog(int x, int y);
void ReadCatalog(int x, int y);
bool ConfirmSaveChanges(int x, int y);
