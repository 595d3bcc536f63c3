// A DOS file as the catalog file's byte source or sink. Each takes the file's I/O
// result itself and hands it back as its own, so that no result stays pending.
#pragma once

#include "catalog/catalog_stream.h"

namespace plat::dos {
class DosFile;
}

class DosFileSource final : public ByteSource {
public:
    explicit DosFileSource(plat::dos::DosFile& file) : file_(file) {}
    int Read(char* buf, std::size_t max, std::size_t& got) override;

private:
    plat::dos::DosFile& file_;
};

class DosFileSink final : public ByteSink {
public:
    explicit DosFileSink(plat::dos::DosFile& file) : file_(file) {}
    int Write(std::string_view bytes) override;

private:
    plat::dos::DosFile& file_;
};
