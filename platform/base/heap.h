// The DOS heap as a budget: DEXLO_HEAP bytes (when unset 64 MiB, or half of what the
// address-space limit leaves or of the cgroup's memory.max when that is less). The program's own
// allocations count at their DOS sizes (38 bytes a node, 81 a comment, 2 + 4 x count
// an entry list, the stated buffer sizes elsewhere), so every memory threshold can be
// reached in a test.
#pragma once

#include <cstdint>

namespace plat {

constexpr std::int64_t kDefaultHeapBudget = 64LL * 1024 * 1024;
constexpr std::int64_t kNodeBytes = 38;
constexpr std::int64_t kCommentBytes = 81;

// Free heap bytes (the sum of all free blocks), never negative.
std::int64_t MemAvail();
// Records an allocation or a release of that many DOS bytes.
void HeapTake(std::int64_t bytes);
void HeapGive(std::int64_t bytes);
// Sets the total budget (start-up); what is taken stays taken.
void SetHeapBudget(std::int64_t bytes);
// Sets the budget so that exactly bytes are free now (tests of memory thresholds).
void SetMemAvail(std::int64_t bytes);
std::int64_t HeapUsed();

// RAII for a buffer that counts against the budget (archive readers, lists).
class HeapCharge {
public:
    HeapCharge() = default;
    explicit HeapCharge(std::int64_t bytes) : bytes_(bytes) { HeapTake(bytes_); }
    ~HeapCharge() { HeapGive(bytes_); }
    HeapCharge(const HeapCharge&) = delete;
    HeapCharge& operator=(const HeapCharge&) = delete;
    HeapCharge(HeapCharge&& o) noexcept : bytes_(o.bytes_) { o.bytes_ = 0; }
    HeapCharge& operator=(HeapCharge&& o) noexcept {
        if (this != &o) {
            HeapGive(bytes_);
            bytes_ = o.bytes_;
            o.bytes_ = 0;
        }
        return *this;
    }
    std::int64_t bytes() const { return bytes_; }

private:
    std::int64_t bytes_ = 0;
};

}  // namespace plat
