// Reading volumes into the catalog: the directory scan, volume labels, one volume's
// read and the Update screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/dos.h"
#include "platform/pstring.h"

struct CatalogNode;

struct ReaderState {
    bool PathMode = false;  // the source is a typed path, not a drive
    Str80 AssignedPath;     // the typed path; IdentifyVolume names the volume after it
    Str13 SearchPattern = "*.*";      // file search pattern of the directory scan
    Str80 LastVolumeRead = "<none>";  // shown in the Update screen
};
extern ReaderState Reader;
// Back to the start-up values (start-up and tests).
void ResetReaderState();

// Directory scan.
void ScanTree(CatalogNode* volume, const Str80& path);
void ScanDirectory(CatalogNode* dirNode);

// Volume labels. The extended FCB that searches for the label of the current drive.
using LabelFcb = std::array<std::uint8_t, plat::dos::kFcbSize>;
LabelFcb LabelSearchFcb();
bool LabelPrompt(CatalogNode* volume);
// A label as typed (without its ":") holds none of the characters labels may not hold.
bool LabelValid(std::string_view label);
// The first label auto-Name + 001, 002 ... (with its ":") that no volume of the catalog has.
Str80 GenerateLabel();
void WriteLabel(std::string_view label);

// One volume.
void ReadOneVolume(const Str80& source, Str80& shown);
bool ReadVolume(CatalogNode* volume, const Str80& source);
void IdentifyVolume(CatalogNode* volume);
double FreeSpace();
void PrefixPaths(CatalogNode* volume);
void UpdateVolume(CatalogNode* volume);
