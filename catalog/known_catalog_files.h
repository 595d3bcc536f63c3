// What this run knows of catalog files on disk, for the two checks before a Write:
// the file the catalog was read from or last written to, as it was then, so that a
// change another program made since shows; and the files that could not be read
// whole, which are kept as a backup before the first Write over them.
#pragma once

#include <optional>
#include <vector>

#include "platform/dos/file_identity.h"

class KnownCatalogFiles {
public:
    // The catalog's file is now this one, as it is now (read, found missing, written).
    void Remember(const plat::FileIdentity& file) { catalogFile_ = file; }
    // A new catalog has no file yet.
    void Forget() { catalogFile_.reset(); }
    // now is the catalog's file, and another program wrote it since (or made it,
    // when it was missing then).
    bool ChangedByOthers(const plat::FileIdentity& now) const {
        return catalogFile_ && now.exists && now.location == catalogFile_->location && now != *catalogFile_;
    }

    void NoteUnreadable(const plat::FileIdentity& file);
    // now is a file that could not be read whole and has not changed since.
    bool Unreadable(const plat::FileIdentity& now) const;
    void NoteKept(const plat::FileIdentity& file);

private:
    std::optional<plat::FileIdentity> catalogFile_;
    std::vector<plat::FileIdentity> unreadable_;
};
