/*
 * Gathers text in one block and hands it to the sink when room runs out or on Flush.
 */
#include "app/output_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/system/standard_output.h"

int StdoutSink::Write(std::string_view bytes) { return plat::WriteStdout(bytes); }

OutputBuffer::OutputBuffer(OutputSink& sink)
    : sink_(sink), block_(std::make_unique_for_overwrite<char[]>(kBlockBytes)) {}

void OutputBuffer::Append(std::string_view text) {
    while (!text.empty()) {
        // Room gives at most one block, so 300000 bytes go as 262144 and 37856.
        std::size_t n = std::min(text.size(), kBlockBytes);
        char* w = Room(n);
        std::memcpy(w, text.data(), n);
        Commit(w + n);
        text.remove_prefix(n);
    }
}

bool OutputBuffer::Flush() {
    if (used_ > 0 && error_ == 0) error_ = sink_.Write(std::string_view(block_.get(), used_));
    // Emptied even after a failure, so Room can still give space; that text is dropped.
    used_ = 0;
    return error_ == 0;
}
