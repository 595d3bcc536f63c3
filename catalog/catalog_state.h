// The catalog being worked on, as every command that reads or changes it sees it. The
// session holds the one of a run and hands it to the commands.
#pragma once

#include "catalog/known_catalog_files.h"
#include "catalog/volume_names.h"
#include "catalog/volume_numbers.h"
#include "platform/base/pstring.h"

struct CatalogNode;

struct CatalogState {
    // The tree is the state's own: freed with it (NewCatalog frees the one before).
    CatalogNode* Root = nullptr;
    Str80 Name;             // the catalog file's name
    bool Modified = false;  // changed since it was created, read or written
    bool LowMem = false;    // memory ran low while scanning or reading
    // The file as it was read or written, for the change check before a Write; the
    // Read and Write commands keep it, NewCatalog forgets the file.
    KnownCatalogFiles Files;
    // The numbers of the made-up labels its volumes hold (LinkVolume, DeleteVolume).
    VolumeNumbers Volumes;
    // Its volumes by name (FindVolume, LinkVolume, DeleteVolume).
    VolumeNames VolumesByName;

    CatalogState() = default;
    ~CatalogState();
    CatalogState(const CatalogState&) = delete;
    CatalogState& operator=(const CatalogState&) = delete;
};
