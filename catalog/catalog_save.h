// Saving a whole catalog over its file: the one way every writer of the catalog file
// (the Write command, `add`, the recovery file) replaces it. The text goes into a new
// file the platform made beside the old one, which takes the old file's place only by
// a Close after which every write succeeded; after any failure the old file stays as
// it was and the new one is removed.
#pragma once

#include <functional>
#include <memory>

#include "catalog/progress.h"
#include "platform/dos_result.h"

namespace plat {
class FileHandle;
}

struct CatalogNode;

// Makes the new file (not yet in place): a DOS name on its drive, a host path, or a
// recovery file that replaces no other. Returns 0 or the DOS code.
using MakeSaveFile = std::function<int(std::unique_ptr<plat::FileHandle>& out)>;

struct SaveResult {
    plat::dos::Result code = plat::dos::Result::Ok;  // the step that failed (making, writing, closing)
    bool stopped = false;                            // the progress asked to stop before the end: the old file stays
    bool Saved() const { return !Failed(code) && !stopped; }
};

// Writes the children of root and everything below them into the file make gives,
// and puts it in place.
SaveResult SaveCatalog(const CatalogNode* root, const MakeSaveFile& make, Progress& progress);
