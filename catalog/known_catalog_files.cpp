/*
 * Keeps the list of unreadable files, each identity once, until it is noted as kept.
 */
#include "catalog/known_catalog_files.h"

#include <algorithm>

void KnownCatalogFiles::NoteUnreadable(const plat::FileIdentity& file) {
    // A missing file has no contents to back up, so it is not listed.
    if (file.exists && !Unreadable(file)) unreadable_.push_back(file);
}

bool KnownCatalogFiles::Unreadable(const plat::FileIdentity& now) const {
    return now.exists && std::find(unreadable_.begin(), unreadable_.end(), now) != unreadable_.end();
}

void KnownCatalogFiles::NoteKept(const plat::FileIdentity& file) { std::erase(unreadable_, file); }
