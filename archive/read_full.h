// Whole reads from a ByteSource, for the listers of our own: a header is decoded only
// once all its bytes are in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/lister.h"

namespace arch {

// False when the source fails or holds fewer than buf.size() bytes at pos.
inline bool ReadFull(ByteSource& source, std::uint64_t pos, std::span<std::uint8_t> buf) {
    std::size_t got = 0;
    return source.ReadAt(pos, buf, got) && got == buf.size();
}

}  // namespace arch
