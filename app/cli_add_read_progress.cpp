/*
 * Passes a read's steps to the bar at most once per 50 ms, and its notices to the message
 * functions.
 */
#include "app/cli_add_read_progress.h"

#include <algorithm>
#include <utility>

#include "app/cli_add_progress.h"
#include "catalog/node_arena.h"
#include "ui/messages.h"

namespace {
// The bar is redrawn as often as the screen would be brought up to date.
constexpr std::chrono::milliseconds kRedraw{50};
}  // namespace

AddReadProgress::AddReadProgress(AddProgress& progress, std::string source)
    : progress_(progress), source_(std::move(source)), before_(NodeArena::Live()) {}

void AddReadProgress::Step() {
    const auto now = std::chrono::steady_clock::now();
    if (now - drawn_ < kRedraw) return;
    drawn_ = now;
    // The 1 taken off is the directory node: a directory and two files made since the start give 3
    // - 1 = 2. Before any node is made the result would be -1, so it is held at 0.
    progress_.Counting(source_, std::max<std::int64_t>(0, NodeArena::Live() - before_ - 1));
}

void AddReadProgress::Notice(std::string_view text) { ShowAbortNotice(text); }

void AddReadProgress::NoMemory() { ShowNoMemory(); }

void AddReadProgress::NoMemoryNotice() { AbortNoMemory(); }

void AddReadProgress::DiskError(plat::dos::Result result) { (void)CheckIo(result); }
