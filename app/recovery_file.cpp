#include "app/recovery_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_save.h"
#include "catalog/catalog_state.h"
#include "catalog/progress.h"
#include "catalog_dialogs/catalog_lock_wait.h"
#include "platform/dos/own_file.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/host/host_file.h"
#include "platform/host/stale_temps.h"
#include "platform/terminal/keyboard.h"
#include "ui/messages.h"

namespace {

// When the catalog file was last written, as DOS gives it (date, then time); nothing
// when the file is not there.
std::optional<std::uint32_t> WrittenAt(std::string_view name) {
    plat::dos::SearchRec rec;
    if (Failed(plat::dos::FindFirst(name, 0, rec))) return std::nullopt;
    return static_cast<std::uint32_t>(rec.Date) << 16 | rec.Time;
}

// The recovery file that is replaced when every name is taken: the oldest by the
// names' own times (one older than the catalog, whose changes were saved since, when
// there is one).
Str80 ReplacedWhenAllTaken(std::string_view catalogName) {
    Str80 oldest = RecoveryName(catalogName, 0);
    std::optional<std::uint32_t> oldestAt;
    for (int n = 0; n < kRecoveryFiles; ++n) {
        const Str80 name = RecoveryName(catalogName, n);
        const std::optional<plat::OwnFileTime> at = plat::OwnFileWrittenAt(catalogName, name.view());
        if (at && (!oldestAt || at->at < *oldestAt)) {
            oldest = name;
            oldestAt = at->at;
        }
    }
    return oldest;
}

}  // namespace

Str80 RecoveryName(std::string_view catalogName, int number) {
    const std::string extension = number == 0 ? ".RCV" : ".RC" + std::to_string(number);
    std::size_t nameStart = catalogName.find_last_of("\\/:");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::size_t dot = catalogName.rfind('.');
    std::string_view stem = dot == std::string_view::npos || dot < nameStart ? catalogName : catalogName.substr(0, dot);
    // A stem too long for the extension is cut, never the extension.
    return Str80(std::string(stem.substr(0, Str80::capacity - extension.size())) + extension);
}

bool KeepUnsavedChanges(const CatalogState& catalog) {
    const std::string_view catalogName = catalog.Name.view();
    std::unique_ptr<plat::FileLock> lock = CatalogLockFor(catalogName);
    if (lock) lock->Try();  // written whether or not another holds it
    const Str80 otherwise = ReplacedWhenAllTaken(catalogName);
    std::vector<std::string> free;
    std::optional<std::string> otherwiseHost = plat::OwnFileHostPath(catalogName, otherwise.view());
    for (int n = 0; n < kRecoveryFiles && otherwiseHost; ++n) {
        std::optional<std::string> host = plat::OwnFileHostPath(catalogName, RecoveryName(catalogName, n).view());
        if (!host) break;
        free.push_back(*host);
    }
    Progress quiet;
    if (!otherwiseHost || free.size() != kRecoveryFiles) {  // a disk image: its .RCV replaced, no companion
        return SaveCatalog(
                   catalog.Root,
                   [&](auto& out) { return plat::dos::CreateFileHandle(RecoveryName(catalogName).view(), out); },
                   std::nullopt, quiet)
            .Saved();
    }
    // The companion goes with the name the file takes (CATALOG.RC1.DXI); until then it
    // waits under a name of this run's own, which no other run hung up with it takes.
    std::string placed = *otherwiseHost;
    const LateCompanion companion{
        otherwiseHost->substr(0, otherwiseHost->rfind('/') + 1) + plat::TempNamePrefix() + "DXINEW",
        [&] { return placed; }};
    return SaveCatalog(
               catalog.Root,
               [&](auto& out) { return plat::CreateFirstFreeHostFile(free, *otherwiseHost, out, &placed); }, companion,
               quiet)
        .Saved();
}

void ShowRecoveryNotice(const ColorSet& colors, const CatalogState& catalog) {
    const std::string_view catalogName = catalog.Name.view();
    const std::optional<std::uint32_t> catalogAt = WrittenAt(catalogName);
    for (int n = 0; n < kRecoveryFiles; ++n) {
        const Str80 kept = RecoveryName(catalogName, n);
        if (kept == catalogName) continue;
        const std::optional<plat::OwnFileTime> keptAt = plat::OwnFileWrittenAt(catalogName, kept.view());
        if (!keptAt || keptAt->link) continue;               // a link is no file this program kept
        if (catalogAt && *catalogAt > keptAt->at) continue;  // written since: nothing is waiting
        // The key that left the title screen, or the one that dismissed the notice before.
        while (plat::KeyPressed()) plat::ReadKey();
        ShowAbortNotice(colors, "Unsaved changes of " + catalog.Name.str() + " were kept in " + kept.str());
    }
}
