#include <iostream>

#include "app/cli.h"
#include "app/dexlo.h"
#include "platform/signals.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    plat::CatchSignals();
    // A subcommand needs no terminal; "dexlo -- list" still names a catalog LIST.
    if (argc >= 2 && IsSubcommand(argv[1])) return RunSubcommand(argc, argv, std::cout, std::cerr);
    return plat::RunProgram(argc, argv, RunDexlo);
}
