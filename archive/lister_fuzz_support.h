// One fuzz run of a lister on bytes in memory: every member's name is read through,
// so that a name pointing outside live memory shows, and the walk is cut off after
// a few thousand members, as low memory would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/lister.h"

namespace fuzz {

class TouchingSink final : public arch::MemberSink {
public:
    bool Add(const arch::Member& m) override {
        for (char c : m.name) checksum += static_cast<unsigned char>(c);
        checksum += static_cast<unsigned>(m.size + m.date + m.attr);
        return ++count < kMaxMembers;
    }
    static constexpr std::size_t kMaxMembers = 5000;
    std::size_t count = 0;
    unsigned checksum = 0;
};

template <typename Lister>
int RunLister(Lister lister, const std::uint8_t* data, std::size_t size) {
    arch::MemorySource source(std::span<const std::uint8_t>(data, size));
    TouchingSink sink;
    lister(source, sink);
    return 0;
}

}  // namespace fuzz
