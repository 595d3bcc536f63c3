/*
 * Appends decoded bytes to a member's buffer; the first bound that fails sets ended_, and each
 * later Put then returns false at once.
 */
#include "archive/member_output.h"

#include "catalog/progress.h"

namespace arch {

bool MemberOutput::Take(const std::uint8_t* p, std::size_t n) {
    if (!buffer_.Append(p, n)) {
        ended_ = Unpacked::Damaged;
        return false;
    }
    made_ += n;
    return true;
}

bool MemberOutput::TestHead() {
    const bool wanted = head_(buffer_);
    // Cleared before the result is used, so the test runs once at most.
    head_ = nullptr;
    if (!wanted) ended_ = Unpacked::Unrecognised;
    return wanted;
}

bool MemberOutput::Put(const std::uint8_t* p, std::size_t n) {
    if (ended_) return false;
    // made_ never passes limit_, so this subtraction cannot wrap, as made_ + n could.
    if (n > limit_ - made_) {
        ended_ = Unpacked::TooLarge;
        return false;
    }
    // The head is tested once its last byte is in, before anything after it.
    if (head_ && made_ + n >= plat::kMemberHeadBytes) {
        // With 100 bytes lacking and n = 300, 100 are taken and tested, then 200.
        const auto first = static_cast<std::size_t>(plat::kMemberHeadBytes - made_);
        if (!Take(p, first) || !TestHead()) return false;
        p += first;
        n -= first;
    }
    if (n > 0 && !Take(p, n)) return false;
    if (made_ >= nextStopCheck_) {
        nextStopCheck_ = made_ + kStopCheckBytes;
        if (progress_.Stopped()) {
            ended_ = Unpacked::Stopped;
            return false;
        }
    }
    return true;
}

}  // namespace arch
