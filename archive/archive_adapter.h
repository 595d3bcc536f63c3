// The catalog's side of archive listing: the directory scan hands each archive entry
// here, with the archive's directory current. The archive is opened through the DOS
// layer, listed by its kind's lister, and becomes an archive node with member nodes,
// under the memory reserves and with the messages and damage notes of its kind.
#pragma once

#include "archive/archive_kind.h"
#include "platform/pstring.h"

struct CatalogNode;
class Progress;

namespace arch {

// Lists the entry's members (entry is the archive's node in its directory, path the
// scan's relative path of that directory) under a new archive node of the volume.
// Progress hears of the archive node's path and of each member made.
void ReadArchiveDirectory(ArchiveKind kind, CatalogNode* volume, const Str80& path, CatalogNode* entry,
                          Progress& progress);

}  // namespace arch
