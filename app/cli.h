// The subcommands: Dexlo without the screen, for scripts.
#pragma once

#include <iosfwd>
#include <string_view>

// True when word names a subcommand (list, find, export, add, dupes, help).
bool IsSubcommand(std::string_view word);
// Runs the subcommand argv[1] with its options; returns the exit status.
int RunSubcommand(int argc, char** argv, std::ostream& out, std::ostream& err);
