// dexlo list CATALOG [VOLUME-MASK]: every entry of the volumes the mask matches.
#include <ostream>

#include "app/cli_catalog_file.h"
#include "app/cli_commands.h"
#include "catalog/catalog_state.h"
#include "platform/cp437.h"
#include "reader/masks.h"
#include "ui/toolkit.h"

CliStatus RunList(const ListOptions& options, std::ostream& out, std::ostream& err) {
    CatalogState catalog;
    CatalogLoad load = LoadCatalogFile(catalog, options.catalog, false);
    if (load.status != CliStatus::Done) {
        err << "dexlo list: " << load.message << "\n";
        return load.status;
    }
    const Str80 mask = UpperCase(plat::Utf8ToCp437(options.volumeMask));
    RowWriter writer(out, options.format, false);
    VisitRows(catalog.Root, true, [&](const CliRow& row) {
        if (mask.empty() || WildMatch(UpperCase(Label(*row.volumeNode)).view(), mask.view())) writer.Write(row);
    });
    return writer.Rows() > 0 ? CliStatus::Done : CliStatus::NothingFound;
}
