/*
 * Serves header bytes from the last block read where it can, and otherwise replaces that block
 * with a new read.
 */
#include "archive/header_walk.h"

namespace arch {

std::optional<Bytes> HeaderBytes::At(std::uint64_t pos, std::size_t count) {
    if (pos >= source_.Size()) return Bytes{};
    if (pos >= bufPos_ && pos - bufPos_ <= bufLength_) {
        const std::size_t off = static_cast<std::size_t>(pos - bufPos_);
        if (count <= bufLength_ - off) return Bytes(buf_.data() + off, count);
        if (bufAtEnd_) return Bytes(buf_.data() + off, bufLength_ - off);
    }
    // The resize may move or cut the old block, so its length is cleared before a read that may
    // fail.
    buf_.resize(count);
    std::size_t got = 0;
    bufLength_ = 0;
    bufAtEnd_ = false;
    if (!source_.ReadAt(pos, buf_, got) || got > count) return std::nullopt;
    bufPos_ = pos;
    bufLength_ = got;
    bufAtEnd_ = got < count;
    return Bytes(buf_.data(), got);
}

}  // namespace arch
