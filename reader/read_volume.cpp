#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/long_names.h"
#include "platform/dos_api/dos.h"
#include "platform/terminal/video.h"
#include "reader/descriptions.h"
#include "reader/read_report.h"
#include "reader/reader.h"
#include "settings/defaults.h"

void ResetReaderState(ReaderState& reader) {
    CatalogState* catalog = reader.Catalog;
    const DefaultsRecord* settings = reader.Settings;
    const bool descriptions = reader.Descriptions;
    reader = ReaderState{};
    reader.Catalog = catalog;
    reader.Settings = settings;
    reader.Descriptions = descriptions;
}

void UseReaderSession(ReaderState& reader, CatalogState& catalog, const DefaultsRecord& settings) {
    reader.Catalog = &catalog;
    reader.Settings = &settings;
}

namespace {

// The first search of the root of the drive dir is on: Ok when it gives an entry
// before any fault.
// Of a root read for one entry only, the search is for that entry.
plat::dos::Result RootSearch(const plat::dos::Dir& dir, std::string_view only = {}) {
    constexpr std::uint8_t kAnyEntry = plat::dos::attr::Hidden | plat::dos::attr::System | plat::dos::attr::Directory;
    plat::dos::SearchRec rec;
    return dir.FindFirst(only.empty() ? std::string("\\*.*") : "\\" + std::string(only), kAnyEntry, rec);
}

bool RootGivesEntries(const plat::dos::Dir& dir) { return RootSearch(dir) == plat::dos::Result::Ok; }

}  // namespace

VolumeRead ReadVolume(ReaderState& reader, const plat::dos::Dir& root, CatalogNode* volume, ReadReport& report) {
    reader.Catalog->LowMem = false;
    VolumeLabel label;
    if (!IdentifyVolume(reader, root, volume, label, report)) return {};
    // A root that gives nothing but a disk error is no volume, of any kind (a CD-ROM's
    // label is read without its root).
    if (const plat::dos::Result r = RootSearch(root, reader.RootOnly.view());
        r != plat::dos::Result::Ok && r != plat::dos::Result::NoMoreFiles && r != plat::dos::Result::FileNotFound) {
        report.DiskError(r);
        return {};
    }
    // The name as stored, which is cut to 12 characters, less its last.
    report.Volume(!label ? std::string_view("<no volume label>")
                         : volume->Name.view().substr(0, volume->Name.size() - 1));
    ScanTree(reader, report, root, volume, Str80());
    if (report.Stopped()) return {};
    if (reader.Catalog->LowMem) {
        report.NoMemory();
        return {};
    }
    return {true, label};
}

bool IdentifyVolume(ReaderState& reader, const plat::dos::Dir& root, CatalogNode* volume, VolumeLabel& found,
                    Progress& progress) {
    reader.RootDamaged = false;
    std::string label;
    if (plat::dos::Result r = DiskLabelText(root, label); Failed(r)) {
        // A root that cannot be read is not a disk without a label; one read in part
        // is, and the scan keeps that part and reports its error.
        if (reader.PathMode || !RootGivesEntries(root)) {
            progress.DiskError(r);
            return false;
        }
        reader.RootDamaged = true;
    }
    if (reader.PathMode) label = reader.AssignedPath.str();
    NameVolume(volume, label, reader.PathMode ? 0.0 : FreeSpace(root), found);
    return true;
}

void NameVolume(CatalogNode* volume, const std::string& label, double freeBytes, VolumeLabel& found) {
    volume->Size = freeBytes;
    volume->Name = label + ":";
    volume->Attr = kVolumeAttr;
    volume->Date = 0;
    FreeComment(volume);
    volume->SetNext(nullptr);
    volume->SetChild(nullptr);
    volume->SetParent(nullptr);
    found = label.empty() ? VolumeLabel() : VolumeLabel(Str80(label));
}

plat::dos::Result DiskLabelText(const plat::dos::Dir& root, std::string& label) {
    Str11 stored;
    bool labelled = false;
    label.clear();
    const plat::dos::Result r = root.DiskLabel(stored, labelled);
    if (!Failed(r) && labelled) label = stored.str();
    while (!label.empty() && static_cast<unsigned char>(label.back()) < 0x21) label.pop_back();
    return r;
}

double FreeSpace(const plat::dos::Dir& root) {
    plat::dos::DiskFreeInfo info;
    if (Failed(root.DiskFree(info))) return 0;  // a drive that cannot tell has no free space
    return static_cast<double>(info.sectorsPerCluster) * static_cast<double>(info.bytesPerSector) *
           static_cast<double>(info.freeClusters);
}

void PrefixPaths(CatalogNode* volume) {
    const bool anyLong = long_names::Any();
    for (CatalogNode* child = volume->Child(); child != nullptr; child = child->Next()) {
        std::string text = volume->Name.str();
        text += CommentText(child);
        SetComment(child, text);
        if (!anyLong && text.size() <= Str80::capacity) continue;
        // What the path text cannot hold is kept beside it.
        if (text.size() > Str80::capacity) long_names::Set(child, long_names::kDos, text);
        if (std::string_view own = long_names::Get(child, long_names::kPath); !own.empty())
            long_names::Set(child, long_names::kPath, volume->Name.str() + std::string(own));
    }
}
