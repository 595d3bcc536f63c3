// Where a member's data is decompressed to, and the bounds it is decompressed under:
// the size limit, the caller's stop requests, and for a member entered by what its
// first bytes show, the test of those bytes before the rest is decompressed. Every
// kind's decoder hands its bytes here, so that each bound is kept in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "archive/lister.h"
#include "archive/member_data.h"
#include "platform/base/nest_limits.h"
#include "platform/media/member_buffer.h"

class Progress;

namespace arch {

class MemberOutput {
public:
    // The member's first kMemberHeadBytes: false when they show nothing it could be entered
    // as. A smaller member is decompressed whole and never tested here.
    using HeadTest = std::function<bool(plat::MemberBuffer& head)>;

    MemberOutput(plat::MemberBuffer& buffer, std::uint64_t limit, Progress& progress, HeadTest head = {})
        : buffer_(buffer), limit_(limit), progress_(progress), head_(std::move(head)) {}

    // Takes the next n bytes; false when the decoding is to end here (Ended says why).
    bool Put(const std::uint8_t* p, std::size_t n);
    // Why Put ended the decoding: TooLarge, Stopped, Unrecognised, or Damaged (the
    // buffer could not take the bytes); none while it goes on.
    std::optional<Unpacked> Ended() const { return ended_; }
    std::uint64_t Made() const { return made_; }

private:
    bool Take(const std::uint8_t* p, std::size_t n);
    bool TestHead();

    plat::MemberBuffer& buffer_;
    std::uint64_t limit_;
    Progress& progress_;
    HeadTest head_;
    std::uint64_t made_ = 0;
    std::uint64_t nextStopCheck_ = kStopCheckBytes;
    std::optional<Unpacked> ended_;
};

}  // namespace arch
