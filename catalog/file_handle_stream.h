// A host or drive file handle as the catalog file's byte source or sink: the subcommands
// read through one, and every save writes through one.
#pragma once

#include "catalog/catalog_stream.h"

namespace plat {
class FileHandle;
}

class HandleSource final : public CatalogByteSource {
public:
    explicit HandleSource(plat::FileHandle& file) : file_(file) {}
    plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override;

private:
    plat::FileHandle& file_;
};

class HandleSink final : public CatalogByteSink {
public:
    explicit HandleSink(plat::FileHandle& file) : file_(file) {}
    plat::dos::Result Write(std::string_view bytes) override;

private:
    plat::FileHandle& file_;
};
