// Reads the catalog file: the lines of a depth-first dump of the tree (see
// catalog/catalog_writer.h) become the children of a node, in the order of the file.
// The reader shows nothing; what it did comes back as a ReadResult for its caller to
// show.
#pragma once

#include <cstdint>

#include "catalog/catalog_stream.h"
#include "catalog/progress.h"

struct CatalogNode;
namespace companion {
class Reader;
}

// Free heap that the reader keeps in reserve: it reads an entry only while more than
// this is free, and it counts as short of memory when no more is free at the end of
// a level.
constexpr std::int64_t kReadReserve = 322;

struct ReadResult {
    plat::dos::Result code = plat::dos::Result::Ok;  // the error that stopped the read (BadNumber: a bad number)
    bool lowMemory = false;                          // the heap ran down to kReadReserve
    // Read to the end: the tree the flags describe is complete, and nothing but
    // blanks and line ends follows it. A file read otherwise is damaged, truncated or
    // holds more than was read.
    bool whole = false;
    // A line was cut short (catalog/catalog_lines.h): what came before it was read.
    bool cutShort = false;
    bool stopped = false;    // the progress asked to stop (Progress::Stopped)
    std::int64_t line = 0;   // the line reading stopped in, from 1
    std::int64_t nodes = 0;  // nodes made
    // The companion file was used only up to this entry (0: as far as it went).
    std::int64_t companionDiffersFrom = 0;

    // The catalog may be kept: no error and enough memory (it may still be truncated).
    bool Usable() const { return !Failed(code) && !lowMemory && !stopped; }
};

// Reads the file's nodes into parent, after any children it has. Progress steps every
// few thousand nodes, so that the memory indicator can follow. With a companion file,
// each node gets the fields of the companion line that belongs to it.
ReadResult ReadCatalogText(CatalogByteSource& in, CatalogNode* parent, Progress& progress,
                           companion::Reader* companion = nullptr);
inline ReadResult ReadCatalogText(CatalogByteSource& in, CatalogNode* parent, Progress&& progress) {
    return ReadCatalogText(in, parent, progress);
}
