// Saving a whole catalog over its file: the one way every writer of the catalog file
// (the Write command, `add`, the recovery file) replaces it. The text goes into a new
// file the platform made beside the old one, which takes the old file's place only by
// a Close after which every write succeeded; after any failure the old file stays as
// it was and the new one is removed.
//
// The companion file (catalog/companion_file.h) is saved with it, in steps that leave
// a catalog and a companion of one save wherever they stop: the new companion is
// written, renamed in under its pending name, the catalog is put in place, and the
// pending name becomes the companion's own. A reader that finds both names takes the
// one whose header matches the catalog; the next save replaces both.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalog/progress.h"
#include "platform/dos_api/dos_result.h"

namespace plat {
class FileHandle;
}

struct CatalogNode;

// Makes the new file (not yet in place): a DOS name on its drive, a host path, or a
// recovery file that replaces no other. Returns 0 or the DOS code.
using MakeSaveFile = std::function<plat::dos::Result(std::unique_ptr<plat::FileHandle>& out)>;

// The steps of a save, in order, each just done.
enum class SaveStep {
    CatalogWritten,    // the new catalog is written, not yet in place
    CompanionWritten,  // the new companion is written, not yet in place
    CompanionPending,  // the new companion has its pending name
    CatalogInPlace,    // the new catalog has replaced the old one
    CompanionInPlace,  // the pending name became the companion's own
};
// Asked after each step; true stops the save there as a kill would (tests).
using SaveFaultPoint = std::function<bool(SaveStep)>;

struct SaveResult {
    plat::dos::Result code = plat::dos::Result::Ok;  // the step that failed (making, writing, closing)
    bool stopped = false;                            // the progress asked to stop before the end: the old file stays
    bool Saved() const { return !Failed(code) && !stopped; }
};

// Writes the children of root and everything below them into the file make gives,
// and puts it in place. companion: the host path of the catalog's companion file (none
// for a catalog that keeps none); it is written when some node has long names or a
// companion is there already.
SaveResult SaveCatalog(const CatalogNode* root, const MakeSaveFile& make, const std::optional<std::string>& companion,
                       Progress& progress, const SaveFaultPoint& fault = {});

// The companion of a catalog whose file takes its name only as it is put in place (a
// recovery file takes the first free one): the new companion waits under pending, a
// name of this run's own, and placed gives the catalog's host path once it is in place.
struct LateCompanion {
    std::string pending;
    std::function<std::string()> placed;
};
// SaveCatalog for such a file: its companion is kept when some node has long names or
// an old one is at the name the file took (it then holds only its header).
SaveResult SaveCatalog(const CatalogNode* root, const MakeSaveFile& make, const LateCompanion& companion,
                       Progress& progress, const SaveFaultPoint& fault = {});
