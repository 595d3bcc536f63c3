#include "catalog/catalog_save.h"

#include <string_view>

#include "catalog/catalog_writer.h"
#include "catalog/companion_file.h"
#include "catalog/file_handle_stream.h"
#include "catalog/long_names.h"
#include "platform/dos_api/drive.h"
#include "platform/host/host_file.h"

namespace {

// Where a save puts the companion: under pending first, then under the name own gives
// once the catalog is in place. onlyOverOld: it holds no long names and takes the name
// only when an old companion (or its pending name) is there, which would otherwise be
// read as this catalog's; else it is removed.
struct CompanionPlace {
    std::string pending;
    std::function<std::string()> own;
    bool onlyOverOld = false;
};

bool CompanionThere(const std::string& path) {
    return plat::HostNameTaken(path) || plat::HostNameTaken(companion::PendingPathOf(path));
}

bool CompanionWanted(const std::optional<std::string>& companion) {
    return companion && (long_names::Any() || CompanionThere(*companion));
}

SaveResult Save(const CatalogNode* root, const MakeSaveFile& make, const std::optional<CompanionPlace>& companion,
                Progress& progress, const SaveFaultPoint& fault) {
    auto stopsAt = [&](SaveStep step) { return fault && fault(step); };
    const SaveResult killed{plat::dos::Result::Ok, true};
    std::unique_ptr<plat::FileHandle> file;
    if (plat::dos::Result code = make(file); Failed(code)) return {code};
    HandleSink sink(*file);
    if (!companion) {
        // A file dropped without Close is removed by its handle: the old one stays.
        WriteResult r = WriteCatalogText(root, sink, progress);
        if (Failed(r.code)) return {r.code};
        if (r.stopped) return {plat::dos::Result::Ok, true};
        if (stopsAt(SaveStep::CatalogWritten)) return killed;
        return {file->Close()};
    }
    std::unique_ptr<plat::FileHandle> lines;
    if (plat::dos::Result code = plat::ReplaceOwnFile(companion->pending, lines); Failed(code)) return {code};
    HandleSink lineSink(*lines);
    // The header comes first but is known last: a placeholder of its length now.
    if (plat::dos::Result r = lineSink.Write(companion::HeaderLine({})); Failed(r)) return {r};
    CompanionSink sums{lineSink};
    WriteResult r = WriteCatalogText(root, sink, progress, &sums);
    if (Failed(r.code)) return {r.code};
    if (r.stopped) return {plat::dos::Result::Ok, true};
    if (stopsAt(SaveStep::CatalogWritten)) return killed;
    const std::string header = companion::HeaderLine({sums.length, sums.crc});
    if (plat::dos::Result code = lines->Seek(0); Failed(code)) return {code};
    if (plat::dos::Result w = lineSink.Write(header); Failed(w)) return {w};
    if (stopsAt(SaveStep::CompanionWritten)) return killed;
    if (plat::dos::Result code = lines->Close(); Failed(code)) return {code};
    if (stopsAt(SaveStep::CompanionPending)) return killed;
    if (plat::dos::Result code = file->Close(); Failed(code)) return {code};
    if (stopsAt(SaveStep::CatalogInPlace)) return killed;
    // The catalog is saved; a companion left under its pending name is still found.
    const std::string own = companion->own();
    if (companion->onlyOverOld && !CompanionThere(own))
        (void)plat::RemoveHostFile(companion->pending);
    else
        (void)plat::RenameHostFile(companion->pending, own);
    if (stopsAt(SaveStep::CompanionInPlace)) return killed;
    return {};
}

}  // namespace

SaveResult SaveCatalog(const CatalogNode* root, const MakeSaveFile& make, const std::optional<std::string>& companion,
                       Progress& progress, const SaveFaultPoint& fault) {
    std::optional<CompanionPlace> place;
    if (CompanionWanted(companion))
        place = CompanionPlace{companion::PendingPathOf(*companion), [&] { return *companion; }};
    return Save(root, make, place, progress, fault);
}

SaveResult SaveCatalog(const CatalogNode* root, const MakeSaveFile& make, const LateCompanion& companion,
                       Progress& progress, const SaveFaultPoint& fault) {
    // The name is known only once the catalog is in place: a companion is always written,
    // and one without long names is kept only over a stale one at that name.
    const CompanionPlace place{companion.pending, [&] { return companion::CompanionPathOf(companion.placed()); },
                               !long_names::Any()};
    return Save(root, make, place, progress, fault);
}
