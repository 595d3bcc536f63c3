// Where the catalog file's bytes come from and where they go: a DOS file for the Read
// and Write commands (catalog/dos_file_stream.h), memory for tests and the fuzzer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos_api/dos_result.h"

class CatalogByteSource {
public:
    virtual ~CatalogByteSource() = default;
    // Up to max bytes into buf; got is 0 only at the end.
    virtual plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) = 0;
};

class CatalogByteSink {
public:
    virtual ~CatalogByteSink() = default;
    // Ok: all of bytes taken.
    virtual plat::dos::Result Write(std::string_view bytes) = 0;
};

// Bytes held in memory; they must outlive the source.
class MemorySource final : public CatalogByteSource {
public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
    plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override {
        got = std::min(max, rest_.size());
        std::copy_n(rest_.data(), got, buf);
        rest_.remove_prefix(got);
        return plat::dos::Result::Ok;
    }

private:
    std::string_view rest_;
};

class StringSink final : public CatalogByteSink {
public:
    plat::dos::Result Write(std::string_view bytes) override {
        bytes_ += bytes;
        return plat::dos::Result::Ok;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};
