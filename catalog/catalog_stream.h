// Where the catalog file's bytes come from and where they go: a DOS file for the Read
// and Write commands (catalog/dos_file_stream.h), memory for tests and the fuzzer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to max bytes into buf; got is 0 only at the end. Returns a DOS code (0: none).
    virtual int Read(char* buf, std::size_t max, std::size_t& got) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Returns a DOS code (0: all of bytes taken).
    virtual int Write(std::string_view bytes) = 0;
};

// Bytes held in memory; they must outlive the source.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
    int Read(char* buf, std::size_t max, std::size_t& got) override {
        got = std::min(max, rest_.size());
        std::copy_n(rest_.data(), got, buf);
        rest_.remove_prefix(got);
        return 0;
    }

private:
    std::string_view rest_;
};

class StringSink final : public ByteSink {
public:
    int Write(std::string_view bytes) override {
        bytes_ += bytes;
        return 0;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};
