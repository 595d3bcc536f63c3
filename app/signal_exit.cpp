#include "app/signal_exit.h"

#include <string_view>

#include "app/recovery_file.h"
#include "catalog/catalog_state.h"
#include "platform/dos.h"
#include "platform/host_file.h"
#include "platform/signals.h"

namespace {

[[noreturn]] void LeaveOnSignal(const CatalogState& catalog, int sig, std::string_view homeDir) {
    plat::LeaveTerminal();
    // A scan may have left another directory current; the catalog's name is taken
    // from the one it was read or written in.
    plat::dos::IoResult();
    plat::dos::ChDir(homeDir);
    plat::dos::IoResult();
    if (catalog.Modified && catalog.Root != nullptr) KeepUnsavedChanges(catalog);
    plat::RemoveTempFiles();  // saves that were cut short
    plat::EndAfterSignal(sig);
}

}  // namespace

void ArmSignalExit(const CatalogState& catalog) {
    Str80 home;
    plat::dos::GetDir(0, home);
    plat::SetSignalExit([&catalog, home](int sig) { LeaveOnSignal(catalog, sig, home.view()); });
}
