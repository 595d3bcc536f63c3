#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos.h"
#include "platform/video.h"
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

// A pending DOS error goes to the report; true when there was one.
bool Failed(Progress& progress) {
    if (plat::dos::PeekIoResult() == 0) return false;
    progress.DiskError();
    return true;
}

// The root of the current drive gives at least one entry before any fault.
bool RootGivesEntries() {
    constexpr std::uint8_t kAnyEntry = plat::dos::attr::Hidden | plat::dos::attr::System | plat::dos::attr::Directory;
    plat::dos::SearchRec rec;
    return plat::dos::FindFirst("\\*.*", kAnyEntry, rec) == 0;
}

}  // namespace

VolumeRead ReadVolume(ReaderState& reader, CatalogNode* volume, const Str80& source, ReadReport& report) {
    reader.Catalog->LowMem = false;
    if (reader.PathMode) {
        if (Failed(report)) return {};
        // An empty path reads the current directory as it is.
        if (!source.empty()) plat::dos::ChDir(source.view());
    } else {
        Str80 root = source;
        root += ":\\";
        plat::dos::ChDir(root.view());
    }
    if (Failed(report)) return {};

    VolumeLabel label;
    if (!IdentifyVolume(reader, volume, label, report)) return {};
    // The name as stored, which is cut to 12 characters, less its last.
    report.Volume(!label ? std::string_view("<no volume label>")
                         : volume->Name.view().substr(0, volume->Name.size() - 1));
    ScanTree(reader, report, volume, Str80());
    if (reader.Catalog->LowMem) {
        report.NoMemory();
        return {};
    }
    return {true, label};
}

bool IdentifyVolume(ReaderState& reader, CatalogNode* volume, VolumeLabel& found, Progress& progress) {
    reader.RootDamaged = false;
    LabelFcb fcb = LabelSearchFcb();
    LabelFcb dta{};
    std::string label;
    if (plat::dos::FcbSearchFirst(fcb.data(), dta.data()) == 0) {
        label.assign(reinterpret_cast<const char*>(dta.data() + plat::dos::fcb::Name), plat::dos::fcb::NameLen);
        while (!label.empty() && static_cast<unsigned char>(label.back()) < 0x21) label.pop_back();
    } else if (int code = plat::dos::LastFcbError(); code != plat::dos::err::NoMoreFiles) {
        // A root that cannot be read is not a disk without a label; one read in part
        // is, and the scan keeps that part and reports its error.
        if (reader.PathMode || !RootGivesEntries()) {
            plat::dos::SetIoResult(code);
            progress.DiskError();
            return false;
        }
        reader.RootDamaged = true;
    }
    if (!reader.PathMode) {
        volume->Size = FreeSpace();
    } else {
        label = reader.AssignedPath.str();
        volume->Size = 0.0;
    }
    volume->Name = label + ":";
    volume->Attr = kVolumeAttr;
    volume->Date = 0;
    FreeComment(volume);
    volume->SetNext(nullptr);
    volume->SetChild(nullptr);
    volume->SetParent(nullptr);
    found = label.empty() ? VolumeLabel() : VolumeLabel(Str80(label));
    return true;
}

double FreeSpace() {
    std::uint32_t sectorsPerCluster = 0, bytesPerSector = 0;
    std::uint64_t freeClusters = 0;
    plat::dos::GetAllocInfo(0, sectorsPerCluster, bytesPerSector);
    plat::dos::GetFreeClusters(0, freeClusters);
    return static_cast<double>(sectorsPerCluster) * static_cast<double>(bytesPerSector) *
           static_cast<double>(freeClusters);
}

void PrefixPaths(CatalogNode* volume) {
    for (CatalogNode* child = volume->Child(); child != nullptr; child = child->Next()) {
        std::string text = volume->Name.str();
        text += CommentText(child);
        SetComment(child, text);
    }
}
