// Writes the catalog file: a depth-first dump of the tree without its root. Each node
// gives an entry line ("Attr Size Date", the flags comment/next/child, then the name)
// and, when it has a comment, a comment line; the nesting is carried by the flags.
// Lines end with CR LF. The writer shows nothing; it hands the bytes to a sink in
// large blocks and returns what happened.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/catalog_stream.h"
#include "catalog/plain_lines.h"
#include "catalog/progress.h"

struct CatalogNode;

// Where the companion file's node lines go while the catalog is written
// (catalog/companion_file.h), and the sum of the catalog's bytes for its header.
struct CompanionSink {
    CatalogByteSink& lines;
    std::uint64_t length = 0;  // the catalog's bytes written
    std::uint32_t crc = 0;     // their CRC-32
};

struct WriteResult {
    plat::dos::Result code = plat::dos::Result::Ok;  // the sink's error
    std::int64_t lines = 0;                          // lines the sink took before it failed (all of them without error)
    bool stopped = false;                            // the progress asked to stop: the sink did not get every line
};

// Writes the children of root and everything below them; with a companion, also the
// line of every node that has fields in catalog/long_names.h. After a failed write
// nothing more is written.
WriteResult WriteCatalogText(const CatalogNode* root, CatalogByteSink& out, Progress& progress,
                             CompanionSink* companion = nullptr);
inline WriteResult WriteCatalogText(const CatalogNode* root, CatalogByteSink& out, Progress&& progress) {
    return WriteCatalogText(root, out, progress);
}

// The entry line of a node read as fields (catalog/plain_lines.h), as the writer would
// give it: what a reader without a tree checks companion lines with.
std::string EntryLineOf(const EntryFields& fields, std::string_view name);
// The same into out, whose storage is kept.
void EntryLineInto(const EntryFields& fields, std::string_view name, std::string& out);

// The key a node's companion line is checked with: empty for a volume (a child of
// root), a directory or archive node's path text, a volume's name; as the writer
// gives them.
std::string ParentKey(const CatalogNode& node, const CatalogNode* root);

// One node's entry line as the writer gives it (without the line end). A CR, LF or
// ^Z in a name or comment would end its line early or the whole text when read back,
// so each is written as "_".
std::string EntryLine(const CatalogNode& node);
// The same with the next and child flags given (a reader that has not linked them yet).
std::string EntryLine(const CatalogNode& node, bool hasNext, bool hasChild);
