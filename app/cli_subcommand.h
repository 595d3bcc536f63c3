// A subcommand of dexlo: one row of the table in app/subcommands.cpp, from which the
// dispatch, `dexlo help`, each `--help`, the screen's `--help` line, the manual page
// and the completions are made.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli_status.h"
#include "app/output_buffer.h"

namespace CLI {
class App;
}
struct Session;

// What a subcommand's run is given: the session (settings read, the machine started
// without a terminal) and where to write.
struct CliContext {
    Session& session;
    OutputSink& rows;   // standard output, for rows
    std::ostream& out;  // standard output, for text
    std::ostream& err;
};
using CliRun = std::function<CliStatus(CliContext& context)>;

struct Subcommand {
    std::string_view name;
    std::string_view summary;  // one line, for the overview
    // Adds the operands and options to sub; returns the run, which reads their values
    // once the command line is parsed.
    CliRun (*define)(CLI::App& sub);
    bool startsMachine = true;  // help needs no drives nor settings
};

// Every subcommand, in the order the overview lists them.
std::span<const Subcommand> Subcommands();
// The subcommand of that name; none for any other word.
const Subcommand* FindSubcommand(std::string_view name);
// The subcommand a mistyped first operand meant: a word without '.', '/' or '\' within
// two edits (a letter added, dropped, changed, or two swapped) of a name; none else.
std::optional<std::string_view> MeantSubcommand(std::string_view word);
// "list|find|..." for usage lines (help left out).
std::string SubcommandNames();
// The overview that `dexlo help` prints.
std::string SubcommandOverview();
// What ends every subcommand's --help and the overview: the exit statuses.
inline constexpr std::string_view kExitStatusText =
    "Exit status: 0 found or done, 1 nothing found, 2 usage or environment error or\n"
    "output or catalog that cannot be written, 3 unreadable or damaged catalog or out\n"
    "of memory (the catalog file is left as it was), or a source add could not read\n"
    "whole (the volumes read are saved), 128+N ended by signal N (INT, HUP, TERM, QUIT).";
