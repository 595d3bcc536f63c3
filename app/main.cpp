#include <iostream>

#include "app/cli.h"
#include "app/dexlo.h"
#include "app/signal_exit.h"
#include "platform/system/system.h"
#include "platform/terminal/signals.h"

int main(int argc, char** argv) {
    plat::CatchSignals();
    // A subcommand needs no terminal; "dexlo -- list" still names a catalog LIST.
    if (argc >= 2 && IsSubcommand(argv[1])) return RunSubcommand(argc, argv, std::cout, std::cerr);
    const int status = plat::RunProgram(argc, argv, RunDexlo);
    // Said once the terminal is given back, so that it stays on the screen.
    if (status == kOutOfMemoryStatus) std::cerr << "dexlo: out of memory\n";
    return status;
}
