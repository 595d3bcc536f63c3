// The screen's command line:
//   dexlo [--drive L=PATH]... [--changer L=FOLDER]... [--printer TARGET]
//         [--descriptions] [--help] [--version] [CATALOG]
// Operands after CATALOG are ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/system/system.h"

struct ScreenOptions {
    plat::MachineOptions machine;  // drives, changers, printer
    bool descriptions = false;     // the Update screen takes DESCRIPT.ION and FILE_ID.DIZ
    std::string catalog;           // empty: none given
    bool help = false;
    bool version = false;
    bool dump = false;  // --help-dump: the options as JSON, for the manual page
};

namespace CLI {
class App;
}
// Adds the screen's options and operands to app, parsed into out and operands.
void DescribeScreen(CLI::App& app, ScreenOptions& out, std::vector<std::string>& operands);

// False with a message (for "dexlo: MESSAGE") on a malformed option, or on a mistyped subcommand (a first
// operand within two edits of a subcommand's name, followed by more operands).
bool ParseScreenOptions(int argc, char** argv, ScreenOptions& out, std::string& error);
std::string ScreenHelpText();
std::string VersionText();

// The whole screen run: parses the command line (--help and --version print and
// return 0 without touching the screen; a bad option returns 2), then runs the
// program on the machine (plat::RunProgram).
int RunScreen(int argc, char** argv);
