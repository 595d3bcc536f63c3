#include "app/signal_exit.h"

#include <string_view>

#include "app/app_state.h"
#include "app/recovery_file.h"
#include "platform/dos.h"
#include "platform/host_file.h"
#include "platform/signals.h"

namespace {

[[noreturn]] void LeaveOnSignal(int sig, std::string_view homeDir) {
    plat::LeaveTerminal();
    // A scan may have left another directory current; the catalog's name is taken
    // from the one it was read or written in.
    (void)plat::dos::ChDir(homeDir);  // where it was gone, the name is tried from here
    if (Catalog.Modified && Catalog.Root != nullptr) KeepUnsavedChanges();
    plat::RemoveTempFiles();  // saves that were cut short
    plat::EndAfterSignal(sig);
}

}  // namespace

void ArmSignalExit() {
    Str80 home;
    (void)plat::dos::GetDir(0, home);  // the current drive is mounted
    plat::SetSignalExit([home](int sig) { LeaveOnSignal(sig, home.view()); });
}
