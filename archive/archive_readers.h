// Directory readers of the three archive formats, called by the directory scan for
// each archive entry, with the archive's directory current.
#pragma once

#include "platform/pstring.h"

struct CatalogNode;

void ReadArcDirectory(CatalogNode* volume, const Str80& path, CatalogNode* entry);
void ReadZipDirectory(CatalogNode* volume, const Str80& path, CatalogNode* entry);
void ReadLzhDirectory(CatalogNode* volume, const Str80& path, CatalogNode* entry);
