// Where a subcommand's rows go: one buffer, written to its sink in large blocks. The
// first failed write is kept; nothing more is written after it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Writes all of bytes; 0, or the errno of the failure.
    virtual int Write(std::string_view bytes) = 0;
};

// The standard output (platform/system/standard_output.h).
class StdoutSink final : public OutputSink {
public:
    int Write(std::string_view bytes) override;
};

class OutputBuffer {
public:
    static constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

    explicit OutputBuffer(OutputSink& sink);

    // Room for up to bytes at the end of the buffer (at most kBlockBytes): the caller
    // puts its text there and hands back where it ended.
    char* Room(std::size_t bytes) {
        if (kBlockBytes - used_ < bytes) Flush();
        return block_.get() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }
    void Append(std::string_view text);

    // Writes what the buffer holds; false once a write has failed.
    bool Flush();
    int Error() const { return error_; }

private:
    OutputSink& sink_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    int error_ = 0;
};
