// One fuzz run of an archive lister on bytes in memory. The lister must list without
// crashing, hanging or reading outside its input, keep to the sink's protocol (Begin at
// most once and before any member, nothing listed when it says Unreadable, no claim to
// hold more than the archive and its end record), and stop when the sink asks it to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "archive/lister.h"

namespace fuzz {

using Lister = arch::ListResult (*)(arch::ByteSource&, arch::MemberSink&);

class CheckingSink final : public arch::MemberSink {
public:
    CheckingSink(std::uint64_t archiveSize, std::size_t stopAt) : archiveSize_(archiveSize), stopAt_(stopAt) {}
    bool Begin(std::uint64_t heldBytes) override {
        if (begun_ || members_ > 0 || heldBytes > archiveSize_ + 20) std::abort();
        begun_ = true;
        return true;
    }
    bool Add(const arch::Member& member) override {
        // Every byte of the name is read, so that a name outside the lister's buffers
        // shows under the address sanitizer.
        for (char c : member.name) sum_ += static_cast<unsigned char>(c);
        return ++members_ < stopAt_;
    }
    std::size_t members() const { return members_; }

private:
    std::uint64_t archiveSize_;
    std::size_t stopAt_;
    bool begun_ = false;
    std::size_t members_ = 0;
    unsigned sum_ = 0;
};

inline int RunLister(Lister lister, const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    arch::MemorySource source(bytes);
    CheckingSink all(size, SIZE_MAX);
    const arch::ListResult result = lister(source, all);
    if (result == arch::ListResult::Unreadable && all.members() > 0) std::abort();
    if (result == arch::ListResult::Stopped) std::abort();  // this sink never stops it
    if (all.members() == 0) return 0;

    // Again, asking it to stop halfway.
    arch::MemorySource again(bytes);
    CheckingSink half(size, all.members() / 2 + 1);
    if (lister(again, half) != arch::ListResult::Stopped || half.members() != all.members() / 2 + 1) std::abort();
    return 0;
}

}  // namespace fuzz
