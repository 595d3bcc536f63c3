// dexlo dupes CATALOG: the files and members that the catalog holds more than once.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/cli_rows.h"
#include "app/cli_status.h"
#include "app/cli_subcommand.h"
#include "app/duplicate_groups.h"
#include "app/output_buffer.h"

struct DupesOptions {
    std::string catalog;
    DuplicateKey by = DuplicateKey::NameSize;
    std::optional<std::string> volume;  // a label as list shows it
    bool unique = false;                // the volume's files without a copy elsewhere
    CliFormat format = CliFormat::Tsv;
};

CliRun DefineDupes(CLI::App& sub);
// Reads the catalog file once, as a stream, and writes the groups to out.
CliStatus RunDupes(const DupesOptions& options, OutputSink& out, std::ostream& err);
