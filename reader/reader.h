// Reading volumes into the catalog: the directory scan, volume labels and one volume's
// read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/pstring.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"

struct CatalogNode;
class Progress;
class ReadReport;
struct CatalogState;
struct DefaultsRecord;

struct ReaderState {
    // What the reader works on, handed over by its caller (UseReaderSession).
    CatalogState* Catalog = nullptr;
    const DefaultsRecord* Settings = nullptr;
    bool PathMode = false;            // the source is a typed path, not a drive
    Str80 AssignedPath;               // the typed path; IdentifyVolume names the volume after it
    Str13 SearchPattern = "*.*";      // file search pattern of the directory scan
    Str80 LastVolumeRead = "<none>";  // shown in the Update screen
    // The volume being read has a root read only in part, in which no label was found:
    // a label made up for it goes into the catalog only, never into the damaged disk.
    bool RootDamaged = false;
    // Comments from DESCRIPT.ION and FILE_ID.DIZ (--descriptions); kept across resets.
    bool Descriptions = false;
    // The scan of the volume's root keeps only this entry (an archive given as a
    // source is read as a folder holding just it); empty: every entry.
    Str12 RootOnly;
    // Levels of nesting the volume itself is inside (an image read out of an archive
    // source); the scan enters that many fewer.
    int NestLevelsUsed = 0;
};
// Back to the start-up values (start-up and tests); the session stays.
void ResetReaderState(ReaderState& reader);
// The catalog volumes are read into and the settings (masks, switches, auto-Name) the
// reading follows, until another session is handed over.
void UseReaderSession(ReaderState& reader, CatalogState& catalog, const DefaultsRecord& settings);

// Directory scan of the tree below root, reporting to progress (the memory indicator
// on every entry, the Directory line, notices and disk errors).
void ScanTree(ReaderState& reader, Progress& progress, const plat::dos::Dir& root, CatalogNode* volume,
              const Str80& path);
// The entries of dir under dirNode; false when damage ended the directory (and was
// reported).
bool ScanDirectory(ReaderState& reader, Progress& progress, const plat::dos::Dir& dir, CatalogNode* dirNode,
                   std::string_view only = {});

// Volume labels. A volume's label as the reader holds it, without the colon the
// catalog adds; none for a volume without one.
using VolumeLabel = std::optional<Str80>;
// A label as typed (without its ":") holds none of the characters labels may not hold.
bool LabelValid(std::string_view label);
// The first label auto-Name + 001, 002 ... (with its ":") that no volume of the catalog has.
Str80 GenerateLabel(ReaderState& reader);
// Writes label (up to its ":") to the disk whose root is root (an empty Dir for a drive
// that could not be opened); the message of a failure, if any. A disk whose volume
// does not fit it (a trimmed or damaged image) is not written to.
std::optional<std::string_view> WriteLabel(const plat::dos::Dir& root, std::string_view label);
inline constexpr std::string_view kLabelNotFitted =
    "Label kept in the catalog only: the disk is smaller than its volume";
// A disk whose root directory could not be read whole is not written to.
inline constexpr std::string_view kLabelRootDamaged =
    "Label kept in the catalog only: the root directory could not be read whole";

// One volume.
struct VolumeRead {
    bool Read = false;  // false: DOS refused the source, or memory ran out
    VolumeLabel Label;
};
// Reads the volume whose root directory is root into volume, reporting to report.
VolumeRead ReadVolume(ReaderState& reader, const plat::dos::Dir& root, CatalogNode* volume, ReadReport& report);
// Reads the archive named name (its short name) in root, the archive's host directory
// as the root of a drive, as the volume an archive given as a source is: an archive
// that holds one image and at most text files is that image's volume (its label and
// free space, the archive's FILE_ID.DIZ as its comment); any other is the volume a
// folder holding just that archive would be.
VolumeRead ReadArchiveSource(ReaderState& reader, const plat::dos::Dir& root, std::string_view name,
                             CatalogNode* volume, ReadReport& report);
// Names volume as the catalog stores it (the label and a colon) after the label of
// the disk root is on, or the assigned path in path mode, and gives that label in
// found; false after reporting the error when the label search failed other than for
// want of a label.
bool IdentifyVolume(ReaderState& reader, const plat::dos::Dir& root, CatalogNode* volume, VolumeLabel& found,
                    Progress& progress);
// Makes volume the node of a volume named label (empty: none) with freeBytes free and
// nothing below it; found is its label.
void NameVolume(CatalogNode* volume, const std::string& label, double freeBytes, VolumeLabel& found);
// The label of the disk root is on as a volume is named after it: without the blanks
// and control characters that end it, empty for a disk without one.
plat::dos::Result DiskLabelText(const plat::dos::Dir& root, std::string& label);
// The free bytes of the drive root is on; 0 when it cannot tell.
double FreeSpace(const plat::dos::Dir& root);
void PrefixPaths(CatalogNode* volume);
void UpdateVolume(ReaderState& reader, CatalogNode* volume);
