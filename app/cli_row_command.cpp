/*
 * Reads a catalog as rows, passes them to the output as they come, and turns the results of
 * reading and writing into one status and message.
 */
#include "app/cli_row_command.h"

#include <ostream>

#include "app/cli_catalog_file.h"
#include "app/row_output.h"
#include "platform/system/standard_output.h"

CliStatus RunRowCommand(const RowCommand& command, OutputSink& out, std::ostream& err) {
    RowOutput rows(out, command.format, command.export_ ? RowLayout::Nodes : RowLayout::Entries);
    RowVisitor visitor;
    visitor.containers = command.export_;
    visitor.longNames = command.export_;
    visitor.wanted = command.wanted;
    visitor.visit = [&rows](const RowText& row) { return rows.Put(row); };
    const CatalogLoad load = ReadCatalogFileRows(command.catalog, visitor);
    // The output is finished even when the load failed, so rows read before the damage are still
    // written. A write error is reported first and replaces the load's own message.
    if (int error = rows.Finish(load.status == CliStatus::Done); error != 0) {
        err << "dexlo " << command.verb << ": write error: " << plat::ErrorText(error) << "\n";
        return CliStatus::Usage;
    }
    if (load.status != CliStatus::Done) {
        err << "dexlo " << command.verb << ": " << load.message << "\n";
        return load.status;
    }
    // A notice goes to stderr without changing the status.
    if (!load.notice.empty()) err << "dexlo " << command.verb << ": " << load.notice << "\n";
    return rows.Rows() > 0 || command.export_ ? CliStatus::Done : CliStatus::NothingFound;
}
