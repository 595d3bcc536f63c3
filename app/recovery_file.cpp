#include "app/recovery_file.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "catalog/catalog_commands.h"
#include "catalog/catalog_writer.h"
#include "catalog/dos_file_stream.h"
#include "catalog/progress.h"
#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "ui/messages.h"

namespace {

constexpr std::string_view kExtension = ".RCV";

// Writes the whole catalog to name through the catalog writer; the old file of that
// name is replaced only by a close after which every write succeeded.
bool WriteCatalogAs(std::string_view name) {
    plat::dos::DosFile file;
    if (Failed(file.Create(name))) return false;
    DosFileSink sink(file);
    if (Failed(WriteCatalogText(Catalog.Root, sink, NoProgress()).code))
        return false;  // dropped unclosed: the old file stays
    return !Failed(file.Close());
}

// When a file was last written, as DOS gives it (date, then time); nothing when the
// file is not there.
std::optional<std::uint32_t> WrittenAt(std::string_view name) {
    plat::dos::SearchRec rec;
    if (Failed(plat::dos::FindFirst(name, 0, rec))) return std::nullopt;
    return static_cast<std::uint32_t>(rec.Date) << 16 | rec.Time;
}

}  // namespace

Str80 RecoveryName(std::string_view catalogName) {
    std::size_t nameStart = catalogName.find_last_of("\\/:");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::size_t dot = catalogName.rfind('.');
    std::string_view stem = dot == std::string_view::npos || dot < nameStart ? catalogName : catalogName.substr(0, dot);
    // A stem too long for the extension is cut, never the extension.
    return Str80(std::string(stem.substr(0, Str80::capacity - kExtension.size())) + std::string(kExtension));
}

bool KeepUnsavedChanges() { return WriteCatalogAs(RecoveryName(Catalog.Name.view()).view()); }

void ShowRecoveryNotice() {
    Str80 kept = RecoveryName(Catalog.Name.view());
    if (kept == Catalog.Name.view()) return;
    std::optional<std::uint32_t> keptAt = WrittenAt(kept.view());
    if (!keptAt) return;
    std::optional<std::uint32_t> catalogAt = WrittenAt(Catalog.Name.view());
    if (catalogAt && *catalogAt > *keptAt) return;  // written since: nothing is waiting
    while (plat::KeyPressed()) plat::ReadKey();     // the key that left the title screen
    ShowAbortNotice("Unsaved changes of " + Catalog.Name.str() + " were kept in " + kept.str());
}
