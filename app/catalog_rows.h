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

struct RowsRead {
    plat::dos::Result code = plat::dos::Result::Ok;  // the error that stopped the read (BadNumber: a bad number)
    bool cutShort = false;                           // a line was cut short (catalog/catalog_lines.h)
    bool whole = false;      // the tree the flags describe ended, and nothing but blanks after it
    bool stopped = false;    // a stop request (a signal) ended it
    bool cancelled = false;  // the visitor stopped it
    std::int64_t line = 0;   // the line reading stopped in, from 1
};

struct RowVisitor {
    // Whether an entry's row is wanted, asked before the row is made (its text
    // conversion is the costly part); empty: every entry.
    std::function<bool(const CatalogLine& entry, std::string_view label)> wanted;
    // Volume, directory and archive rows too (export).
    bool containers = false;
    // Each row, once the lines of its node were read whole; false stops the read (the
    // rows cannot be written).
    std::function<bool(const RowText& row)> visit;
};

RowsRead ReadCatalogRows(CatalogByteSource& in, const RowVisitor& visitor);

// An entry of the tree as a row (for work that holds the tree), given its volume and
// directory node. The row's texts are the nodes'.
RowText EntryRow(const CatalogNode& volume, const CatalogNode& directory, const CatalogNode& entry);
