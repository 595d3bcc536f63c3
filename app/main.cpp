#include <iostream>

#include "app/cli.h"
#include "app/cli_subcommand.h"
#include "app/dexlo.h"
#include "app/signal_exit.h"
#include "platform/base/printable_text.h"
#include "platform/system/system.h"
#include "platform/terminal/signals.h"

int main(int argc, char** argv) {
    plat::CatchSignals();
    // A subcommand needs no terminal; "dexlo -- list" still names a catalog LIST.
    if (argc >= 2 && FindSubcommand(argv[1]) != nullptr) return RunSubcommand(argc, argv, std::cout, std::cerr);
    if (std::optional<std::string_view> meant = MistypedSubcommand(argc, argv)) {
        std::cerr << "dexlo: unknown subcommand '" << plat::Printable(argv[1]) << "' (did you mean '" << *meant
                  << "'?)\n";
        return 2;
    }
    const int status = plat::RunProgram(argc, argv, RunDexlo);
    // Said once the terminal is given back, so that it stays on the screen.
    if (status == kOutOfMemoryStatus) std::cerr << "dexlo: out of memory\n";
    return status;
}
