// What list, find and export share: the catalog file read as rows, the rows a test
// accepts written out, and the status and messages of the command.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/catalog_rows.h"
#include "app/cli_status.h"
#include "app/output_buffer.h"

struct RowCommand {
    std::string_view verb;  // for messages: "list"
    std::string catalog;
    CliFormat format = CliFormat::Tsv;
    bool export_ = false;  // every node with its kind; no rows is no failure
    std::function<bool(const CatalogLine& entry, const RowNames& names)> wanted;
};

CliStatus RunRowCommand(const RowCommand& command, OutputSink& out, std::ostream& err);
