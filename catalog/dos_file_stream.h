// A DOS file as the catalog file's byte source or sink.
#pragma once

#include "catalog/catalog_stream.h"

namespace plat::dos {
// Declared only, which is enough for the references held below.
class DosFile;
}

class DosFileSource final : public CatalogByteSource {
public:
    // Keeps a reference, not ownership: the DosFile must outlive this source.
    explicit DosFileSource(plat::dos::DosFile& file) : file_(file) {}
    plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override;

private:
    plat::dos::DosFile& file_;
};

class DosFileSink final : public CatalogByteSink {
public:
    // Like the source, borrows the DosFile, which must outlive it.
    explicit DosFileSink(plat::dos::DosFile& file) : file_(file) {}
    plat::dos::Result Write(std::string_view bytes) override;

private:
    plat::dos::DosFile& file_;
};
