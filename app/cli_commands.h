// The subcommands that run without the screen. Each takes its parsed options and
// where to write, and returns its exit status; messages go to err. list, find and
// export read the catalog file as a stream of rows and need no tree.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_rows.h"
#include "app/cli_status.h"
#include "app/cli_subcommand.h"
#include "app/output_buffer.h"

struct Session;

struct ListOptions {
    std::string catalog;
    std::string volumeMask;  // empty: every volume
    CliFormat format = CliFormat::Tsv;
};
CliStatus RunList(const ListOptions& options, OutputSink& out, std::ostream& err);
CliRun DefineList(CLI::App& sub);

struct FindOptions {
    std::string catalog;
    std::string nameMask, commentMask;  // empty: not asked
    std::string pathMask, volumeMask;   // empty: not asked
    std::optional<double> minSize, maxSize;
    std::optional<CliDate> after, before;  // inclusive
    CliFormat format = CliFormat::Tsv;
};
CliStatus RunFind(const FindOptions& options, OutputSink& out, std::ostream& err);
CliRun DefineFind(CLI::App& sub);

struct ExportOptions {
    std::string catalog;
    CliFormat format = CliFormat::Csv;
};
CliStatus RunExport(const ExportOptions& options, OutputSink& out, std::ostream& err);
CliRun DefineExport(CLI::App& sub);

struct AddOptions {
    std::string catalog;
    std::vector<std::string> sources;
    std::string label;  // for a single source; empty: its own or the next DISKnnn
    bool update = false;
    bool writeLabels = false;
    bool quiet = false;
    bool descriptions = false;
    bool noWait = false;        // a catalog another writer holds is refused at once
    bool progressBar = false;   // stderr is a terminal: a bar instead of lines
    bool allOrNothing = false;  // nothing written unless every source was read whole
    bool sync = false;          // a source read before replaces its volume; unchanged images are not read
    bool prune = false;         // with sync: the volumes of sources gone are removed
};
// Reads the sources into session's catalog, with session's settings.
CliStatus RunAdd(Session& session, const AddOptions& options, std::ostream& out, std::ostream& err);
CliRun DefineAdd(CLI::App& sub);
