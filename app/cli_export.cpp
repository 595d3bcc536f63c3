// dexlo export CATALOG: every node of the catalog, volumes and directories included.
#include "app/cli_commands.h"
#include "app/cli_row_command.h"

CliStatus RunExport(const ExportOptions& options, OutputSink& out, std::ostream& err) {
    return RunRowCommand({"export", options.catalog, options.format, true, {}}, out, err);
}
