// An archive given as a source. One that holds a single image (and at most the text
// files collections put beside it) is that image's volume, read through the nest as
// an entered image is; any other is read as a folder holding just that archive.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_adapter.h"
#include "archive/archive_file.h"
#include "archive/archive_kind.h"
#include "archive/description_member.h"
#include "archive/entered_name.h"
#include "archive/nest.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/base/nest_limits.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "reader/descriptions.h"
#include "reader/read_report.h"
#include "reader/reader.h"

namespace {

constexpr std::uint8_t kAnyFile = plat::dos::attr::Hidden | plat::dos::attr::System;

// The text files that may sit beside the image without making it a folder's archive.
bool IsTextName(std::string_view name) {
    constexpr std::array<std::string_view, 4> kText = {".DIZ", ".NFO", ".TXT", ".ION"};
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    return std::find(kText.begin(), kText.end(), name.substr(dot)) != kText.end();
}

// The archive's entry as the scan of its directory would make it.
CatalogNode* EntryOf(const plat::dos::SearchRec& rec) {
    CatalogNode* entry = NewNode();
    entry->Name = rec.Name;
    entry->Attr = rec.Attr;
    entry->Size = static_cast<double>(rec.Size);
    entry->Date = rec.Date;
    return entry;
}

// The archive holds one image and at most text files, listed into scratch.
bool HoldsOneImage(const CatalogNode& scratch) {
    int images = 0;
    for (const CatalogNode* dir = scratch.Child(); dir != nullptr; dir = dir->Next())
        for (const CatalogNode* m = dir->Child(); m != nullptr; m = m->Next()) {
            if ((m->Attr & kDirAttr) != 0) return false;
            if (arch::IsImageName(m->Name.view()))
                ++images;
            else if (!IsTextName(m->Name.view()))
                return false;
        }
    return images == 1;
}

// Holds what a read reports until it is known to be the read kept.
class HeldReport final : public ReadReport {
public:
    explicit HeldReport(ReadReport& to) : to_(to) {}
    void Step() override { to_.Step(); }
    void Directory(std::string_view path) override {
        dir_ = path;
        to_.Directory(path);
    }
    void Volume(std::string_view shown) override { to_.Volume(shown); }
    bool Stopped() override { return to_.Stopped(); }
    void Notice(std::string_view text) override {
        Hold([t = std::string(text)](ReadReport& r) { r.Notice(t); });
    }
    void NoMemory() override {
        Hold([](ReadReport& r) { r.NoMemory(); });
    }
    void NoMemoryNotice() override {
        Hold([](ReadReport& r) { r.NoMemoryNotice(); });
    }
    void DiskError(plat::dos::Result result) override {
        Hold([result, d = dir_](ReadReport& r) {
            r.Directory(d);
            r.DiskError(result);
        });
    }
    void DiskErrorAt(plat::dos::Result result, std::uint64_t sector) override {
        Hold([result, sector, d = dir_](ReadReport& r) {
            r.Directory(d);
            r.DiskErrorAt(result, sector);
        });
    }
    void ReadInPart(std::string_view what) override {
        Hold([t = std::string(what), d = dir_](ReadReport& r) {
            r.Directory(d);
            r.ReadInPart(t);
        });
    }
    void NoTempRoom(std::string_view path, std::string_view dir, int error) override {
        Hold([p = std::string(path), d = std::string(dir), error](ReadReport& r) { r.NoTempRoom(p, d, error); });
    }
    void Send() {
        for (auto& call : held_) call(to_);
        held_.clear();
    }

private:
    void Hold(std::function<void(ReadReport&)> call) { held_.push_back(std::move(call)); }
    ReadReport& to_;
    std::string dir_;
    std::vector<std::function<void(ReadReport&)>> held_;
};

// Says nothing of a read, but stops it when the report asks to.
class QuietUntilStopped final : public Progress {
public:
    explicit QuietUntilStopped(Progress& report) : report_(report) {}
    bool Stopped() override { return report_.Stopped(); }

private:
    Progress& report_;
};

// Names volume after the medium whose root is root, as IdentifyVolume names a drive's;
// false after reporting the error when its label cannot be read.
bool IdentifyMedium(const plat::dos::Dir& root, CatalogNode* volume, VolumeLabel& found, Progress& progress) {
    std::string label;
    if (plat::dos::Result r = DiskLabelText(root, label); Failed(r)) {
        progress.DiskError(r);
        return false;
    }
    NameVolume(volume, label, FreeSpace(root), found);
    return true;
}

// Reads the one image of the archive entry (in dir) as volume; false when it could
// not be entered.
bool ReadImageVolume(ReaderState& reader, const arch::ArchiveKind& kind, const plat::dos::Dir& dir,
                     const plat::dos::SearchRec& rec, CatalogNode* volume, VolumeLabel& label, ReadReport& report) {
    CatalogNode* scratch = NewNode();
    CatalogNode* entry = EntryOf(rec);
    HeldReport held(report);
    bool entered = false, identified = false;
    // The archive itself is the source, not a level: the image is the first.
    plat::NestLimits limits = plat::CurrentNestLimits();
    limits.depth = limits.depth + 1;
    arch::Nest nest(scratch, limits, [&](const plat::dos::Dir& imageRoot, const Str80&, std::string_view) {
        if (entered) return true;
        entered = true;
        identified = IdentifyMedium(imageRoot, volume, label, held);
        if (!identified) return false;
        held.Volume(!label ? std::string_view("<no volume label>")
                           : volume->Name.view().substr(0, volume->Name.size() - 1));
        reader.NestLevelsUsed = 1;
        ScanTree(reader, held, imageRoot, volume, Str80());
        reader.NestLevelsUsed = 0;
        return true;
    });
    arch::ReadArchiveDirectory(kind, dir, scratch, Str80(), entry, held, &nest);
    DeleteSubtree(scratch);
    DeleteSubtree(entry);
    // Not entered (too large, no room, no medium in it): read as a folder's archive.
    if (!identified || report.Stopped()) return false;
    nest.SendNotices(held);
    held.Send();
    return true;
}

// The archive's FILE_ID.DIZ as the volume's comment, when it has none.
void TakeDizComment(const arch::ArchiveKind& kind, const plat::dos::Dir& dir, std::string_view name,
                    CatalogNode* volume) {
    if (volume->HasComment() || kind.description == nullptr) return;
    arch::ArchiveFile file;
    if (file.Open(dir, name) != arch::ArchiveFile::OpenResult::Opened) return;
    if (std::optional<std::string> text = arch::ReadDescriptionMember(kind, file)) {
        const std::string comment = DizComment(*text);
        if (!comment.empty()) SetComment(volume, comment);
    }
}

}  // namespace

VolumeRead ReadArchiveSource(ReaderState& reader, const plat::dos::Dir& root, std::string_view name,
                             CatalogNode* volume, ReadReport& report) {
    const arch::ArchiveKind* kind = arch::ArchiveKindOf(name);
    plat::dos::SearchRec rec;
    if (plat::dos::Result found = root.FindFirst(name, kAnyFile, rec); Failed(found)) {
        report.DiskError(found);
        return {};
    }
    if (kind != nullptr && kind->list != nullptr) {
        CatalogNode* scratch = NewNode();
        CatalogNode* entry = EntryOf(rec);
        QuietUntilStopped quiet(report);
        arch::ReadArchiveDirectory(*kind, root, scratch, Str80(), entry, quiet);
        const bool oneImage = HoldsOneImage(*scratch);
        DeleteSubtree(scratch);
        DeleteSubtree(entry);
        VolumeLabel label;
        reader.Catalog->LowMem = false;
        if (oneImage && ReadImageVolume(reader, *kind, root, rec, volume, label, report)) {
            if (reader.Catalog->LowMem) {
                report.NoMemory();
                return {};
            }
            TakeDizComment(*kind, root, name, volume);
            return {true, label};
        }
    }
    if (report.Stopped()) return {};
    reader.RootOnly = Str12(name);
    VolumeRead read = ReadVolume(reader, root, volume, report);
    reader.RootOnly.clear();
    return read;
}
