#include "archive/header_walk.h"

namespace arch {

std::optional<Bytes> HeaderBytes::At(std::uint64_t pos, std::size_t count) {
    if (pos >= source_.Size()) return Bytes{};
    buf_.resize(count);
    std::size_t got = 0;
    if (!source_.ReadAt(pos, buf_, got) || got > count) return std::nullopt;
    return Bytes(buf_.data(), got);
}

}  // namespace arch
