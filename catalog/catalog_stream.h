// The catalog file's text format: WriteLevel and ReadLevel (catalog/catalog_file.h)
// work on the text file set here, so the commands, the tests and the fuzzer can
// hand them any open file.
#pragma once

#include <cstdint>
#include <string>

namespace plat::dos {
class TextFile;
}
struct CatalogNode;

// The file WriteLevel writes to and ReadLevel reads from; nullptr when none.
void SetCatalogFile(plat::dos::TextFile* file);

// Free heap that the reader keeps in reserve: it reads an entry only while more
// than this is free.
constexpr std::int64_t kReadReserve = 322;

// One node's entry line as the writer gives it (without the line end).
std::string EntryLine(const CatalogNode& node);
