// dexlo export CATALOG: every node of the catalog, volumes and directories included.
#include <ostream>

#include "app/cli_catalog_file.h"
#include "app/cli_commands.h"
#include "catalog/catalog_state.h"

CliStatus RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    CatalogState catalog;
    CatalogLoad load = LoadCatalogFile(catalog, options.catalog, false);
    if (load.status != CliStatus::Done) {
        err << "dexlo export: " << load.message << "\n";
        return load.status;
    }
    RowWriter writer(out, options.format, true);
    VisitRows(catalog.Root, false, [&](const CliRow& row) { writer.Write(row); });
    return CliStatus::Done;
}
