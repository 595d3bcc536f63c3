#include <iostream>

#include "app/cli.h"
#include "app/cli_subcommand.h"
#include "app/screen_options.h"
#include "app/signal_exit.h"
#include "platform/terminal/signals.h"

int main(int argc, char** argv) {
    plat::CatchSignals();
    // A subcommand needs no terminal; "dexlo -- list" still names a catalog LIST.
    if (argc >= 2 && FindSubcommand(argv[1]) != nullptr) return RunSubcommand(argc, argv, std::cout, std::cerr);
    const int status = RunScreen(argc, argv);
    // Said once the terminal is given back, so that it stays on the screen.
    if (status == kOutOfMemoryStatus) std::cerr << "dexlo: out of memory\n";
    return status;
}
