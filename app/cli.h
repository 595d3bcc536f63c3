// The subcommands: Dexlo without the screen, for scripts.
#pragma once

#include <iosfwd>

// Runs the subcommand argv[1] with its options; returns the exit status.
int RunSubcommand(int argc, char** argv, std::ostream& out, std::ostream& err);
