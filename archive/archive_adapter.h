// The catalog's side of archive listing: the directory scan hands each archive entry
// here, with the directory it is in. The archive is opened through the DOS layer, listed by its kind's lister, and
// becomes an archive node with member nodes, under the memory reserves and with the messages and damage notes of its
// kind. Its members that are images or archives themselves are entered through the nest (archive/nest.h).
#pragma once

#include "archive/archive_kind.h"
#include "archive/lister.h"
#include "platform/base/pstring.h"
#include "platform/dos_api/dos_dir.h"

struct CatalogNode;
class Progress;

namespace arch {

class Nest;

// Lists the entry's members (entry is the archive's node in its directory dir, path the
// scan's relative path of that directory) under a new archive node of the volume.
// Progress hears of the archive node's path and of each member made. With a nest, the
// archive is one level of it (none when the nest is as deep as it may go) and its
// members are entered as their names say.
void ReadArchiveDirectory(const ArchiveKind& kind, const plat::dos::Dir& dir, CatalogNode* volume, const Str80& path,
                          CatalogNode* entry, Progress& progress, Nest* nest = nullptr);

// A member decompressed into source, listed as an archive of its kind under path (the
// outer archive's own path) as ReadArchiveDirectory lists one, but without a word when
// it holds no archive. longPath: the member's long path. False when it made no archive
// node.
bool ListEnteredArchive(const ArchiveKind& kind, ByteSource& source, Nest& nest, const Str80& path, CatalogNode* entry,
                        Progress& progress, std::string_view longPath);

}  // namespace arch
