#include "app/signal_exit.h"

#include <new>
#include <string_view>

#include "app/recovery_file.h"
#include "catalog/catalog_state.h"
#include "platform/dos.h"
#include "platform/host_file.h"
#include "platform/signals.h"

namespace {

// Keeps what the run had not saved and removes the saves it cut short; the catalog's
// name is taken from the directory it was read or written in (a scan may have left
// another one current). Short of memory even for that, the changes are lost.
void KeepUnsavedWork(const CatalogState& catalog, std::string_view homeDir) {
    (void)plat::dos::ChDir(homeDir);  // where it was gone, the name is tried from here
    try {
        if (catalog.Modified && catalog.Root != nullptr) KeepUnsavedChanges(catalog);
    } catch (const std::bad_alloc&) {
    }
    plat::RemoveTempFiles();
}

[[noreturn]] void LeaveOnSignal(const CatalogState& catalog, int sig, std::string_view homeDir) {
    plat::LeaveTerminal();
    KeepUnsavedWork(catalog, homeDir);
    plat::EndAfterSignal(sig);
}

}  // namespace

int LeaveOutOfMemory(const CatalogState& catalog, std::string_view homeDir) {
    plat::LeaveTerminal();
    KeepUnsavedWork(catalog, homeDir);
    return kOutOfMemoryStatus;
}

void ArmSignalExit(const CatalogState& catalog) {
    Str80 home;
    (void)plat::dos::GetDir(0, home);  // the current drive is mounted
    plat::SetSignalExit([&catalog, home](int sig) { LeaveOnSignal(catalog, sig, home.view()); });
}
