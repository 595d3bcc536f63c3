// The operands and options of dexlo add.
#include <CLI/CLI.hpp>
#include <memory>

#include "app/cli_commands.h"
#include "platform/system/system.h"

// CLI11 keeps references to the fields bound here and fills them while parsing, after this
// function has returned. The options therefore live in a shared_ptr that the returned callable
// captures by value. Once this returns, that callable is their only owner, so it must be kept
// until parsing is over.
CliRun DefineAdd(CLI::App& sub) {
    auto o = std::make_shared<AddOptions>();
    sub.add_option("CATALOG", o->catalog, "the catalog file (made when missing)")->required();
    sub.add_option("SOURCE", o->sources, "images or directories, read in the order given")->required();
    sub.add_option("--label", o->label, "the label for a single source");
    sub.add_flag("--update", o->update, "a label the catalog holds updates that volume, keeping comments");
    sub.add_flag("--write-labels", o->writeLabels, "write a generated label into its image");
    sub.add_flag("--quiet", o->quiet, "no progress on stderr");
    sub.add_flag("--descriptions", o->descriptions, "comments from DESCRIPT.ION files");
    sub.add_flag("--no-wait", o->noWait, "exit with status 2 at once when another program writes the catalog");
    sub.add_flag("--all-or-nothing", o->allOrNothing, "write nothing unless every source was read whole");
    sub.add_flag("--sync", o->sync, "read each source again into its volume; unchanged images are not read");
    sub.add_flag("--prune", o->prune, "with --sync: remove the volumes whose sources are gone");
    return [o](CliContext& c) {
        // No option sets this: where stderr goes is asked when the command runs, and RunAdd gets
        // it beside quiet.
        o->progressBar = plat::StderrIsTerminal();
        return RunAdd(c.session, *o, c.out, c.err);
    };
}
