// dexlo export CATALOG: every node of the catalog, volumes and directories included.
#include <CLI/CLI.hpp>
#include <memory>

#include "app/cli_commands.h"
#include "app/cli_options.h"
#include "app/cli_row_command.h"

CliStatus RunExport(const ExportOptions& options, OutputSink& out, std::ostream& err) {
    return RunRowCommand({"export", options.catalog, options.format, true, {}}, out, err);
}

CliRun DefineExport(CLI::App& sub) {
    // Parsing fills the options after this function has returned; the copy of the pointer in the
    // returned run keeps them alive until then.
    auto o = std::make_shared<ExportOptions>();
    sub.add_option("CATALOG", o->catalog, "the catalog file (- for the standard input)")->required();
    // Required here, so the default in ExportOptions never decides a parsed command.
    AddFormatOption(sub, o->format)->required();
    return [o](CliContext& c) { return RunExport(*o, c.rows, c.err); };
}
