// The rows of a catalog file, made as its lines are read, without a tree: a volume
// line, then each directory or archive node of it followed by its entries. Nodes
// deeper than the entries are passed over, as every list of the catalog does.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/row_format.h"
#include "catalog/catalog_lines.h"
#include "catalog/catalog_stream.h"

struct CatalogNode;
namespace companion {
class Reader;
}

struct RowsRead {
    plat::dos::Result code = plat::dos::Result::Ok;  // the error that stopped the read (BadNumber: a bad number)
    bool cutShort = false;                           // a line was cut short (catalog/catalog_lines.h)
    bool whole = false;                     // the tree the flags describe ended, and nothing but blanks after it
    bool stopped = false;                   // a stop request (a signal) ended it
    bool cancelled = false;                 // the visitor stopped it
    std::int64_t companionDiffersFrom = 0;  // the companion file was used only up to this entry
    std::int64_t line = 0;                  // the line reading stopped in, from 1
};

// What an entry's row is known by besides its line: its volume's label and what the
// companion file holds (empty without one).
struct RowNames {
    std::string_view label;
    std::string_view directory;      // the whole DOS path of its directory or archive node (CP437)
    std::string_view longDirectory;  // that node's long path, else its DOS path (UTF-8)
    std::string_view longName;       // the entry's long name; empty without one
    std::string_view ownPath;        // the entry's path inside its node (an archive member's); empty without one
};

struct RowVisitor {
    // Whether an entry's row is wanted, asked before the row is made (its text
    // conversion is the costly part); empty: every entry.
    std::function<bool(const CatalogLine& entry, const RowNames& names)> wanted;
    // Volume, directory and archive rows too (export).
    bool containers = false;
    // Rows with their long forms (the columns that show them), also without a companion.
    bool longNames = false;
    // Each row, once the lines of its node were read whole; false stops the read (the
    // rows cannot be written).
    std::function<bool(const RowText& row)> visit;
};

// With a companion file, the rows get the long names it holds (RowText::longName).
RowsRead ReadCatalogRows(CatalogByteSource& in, const RowVisitor& visitor, companion::Reader* companion = nullptr);

// An entry of the tree as a row (for work that holds the tree), given its volume and
// directory node. The row's texts are the nodes' and longs'.
struct LongRowTexts {
    std::string name, directory;
};
RowText EntryRow(const CatalogNode& volume, const CatalogNode& directory, const CatalogNode& entry,
                 LongRowTexts& longs);
