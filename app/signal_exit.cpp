#include "app/signal_exit.h"

#include <new>
#include <string_view>

#include "app/app_state.h"
#include "app/recovery_file.h"
#include "platform/dos.h"
#include "platform/host_file.h"
#include "platform/signals.h"

namespace {

// Keeps what the run had not saved and removes the saves it cut short; the catalog's
// name is taken from the directory it was read or written in (a scan may have left
// another one current). Short of memory even for that, the changes are lost.
void KeepUnsavedWork(std::string_view homeDir) {
    (void)plat::dos::ChDir(homeDir);  // where it was gone, the name is tried from here
    try {
        if (Catalog.Modified && Catalog.Root != nullptr) KeepUnsavedChanges();
    } catch (const std::bad_alloc&) {
    }
    plat::RemoveTempFiles();
}

[[noreturn]] void LeaveOnSignal(int sig, std::string_view homeDir) {
    plat::LeaveTerminal();
    KeepUnsavedWork(homeDir);
    plat::EndAfterSignal(sig);
}

}  // namespace

int LeaveOutOfMemory(std::string_view homeDir) {
    plat::LeaveTerminal();
    KeepUnsavedWork(homeDir);
    return kOutOfMemoryStatus;
}

void ArmSignalExit() {
    Str80 home;
    (void)plat::dos::GetDir(0, home);  // the current drive is mounted
    plat::SetSignalExit([home](int sig) { LeaveOnSignal(sig, home.view()); });
}
