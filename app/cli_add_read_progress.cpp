/*
 * Passes on what the read of one volume reports, by two routes. Counts and notices go to the
 * shared AddProgress at once, while parts that could not be read gather in faults_ with the
 * directory last given to Directory. The caller takes those with TakeFaults and words them with
 * FaultText once it has a label. An object must be made just before its read starts, since the
 * node count at that moment is the base of its file count.
 */
#include "app/cli_add_read_progress.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/cli_add_progress.h"
#include "catalog/node_arena.h"
#include "platform/base/cp437.h"
#include "platform/base/printable_text.h"
#include "platform/dos/host_path_of.h"
#include "platform/host/file_lock.h"
#include "platform/terminal/signals.h"
#include "ui/messages.h"

namespace {
// The bar is redrawn as often as the screen would be brought up to date.
constexpr std::chrono::milliseconds kRedraw{50};

// Why a disk error happened, in plain words. An image read past its end is the
// common case of a file cut short, and is said so.
std::string Reason(plat::dos::Result result) {
    if (result == plat::dos::Result::ReadFault) return "(beyond the end of the image)";
    std::string text(IoErrorText(plat::dos::Number(result)));
    // Only the letters A to Z change, whatever the locale; other bytes stay as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return "(" + text + ")";
}
}  // namespace

std::optional<std::string> SourceFaultText(const plat::SourceFault& fault) {
    using Kind = plat::SourceFault::Kind;
    switch (fault.kind) {
        case Kind::None: return std::nullopt;
        case Kind::HostError: return std::string(std::strerror(fault.error));
        case Kind::NotAMedium: return "not a disk image, archive or directory";
        case Kind::NoPartition:
            return "partition " + std::to_string(fault.partition) + " not found (the image has " +
                   (fault.partitions == 0 ? std::string("none") : std::to_string(fault.partitions)) + ")";
    }
    return std::nullopt;
}

std::string FaultText(std::string_view label, const ReadFault& fault) {
    // A fault without a directory already names its place. An empty directory is the root and is
    // shown as a backslash, so label DISK001 gives "DISK001:\: " before the reason.
    if (!fault.dir) return fault.what;
    std::string text(label);
    text += ':';
    text += fault.dir->empty() ? std::string("\\") : plat::Cp437ToUtf8(*fault.dir);
    return text + ": " + fault.what;
}

AddReadProgress::AddReadProgress(AddProgress& progress, std::string source, std::string sourcePath)
    : progress_(progress), source_(std::move(source)), sourcePath_(std::move(sourcePath)), before_(NodeArena::Live()) {}

void AddReadProgress::Step() {
    const auto now = std::chrono::steady_clock::now();
    // Steps within 50 ms of the last drawing return before anything is counted, so a read may call
    // this very often. The last count may stay undrawn.
    if (now - drawn_ < kRedraw) return;
    drawn_ = now;
    // One node is taken off for the scan's directory: with that node and two files made since the
    // start, 3 - 1 = 2. Before any node is made the sum is -1, which max turns into 0.
    progress_.Counting(source_, std::max<std::int64_t>(0, NodeArena::Live() - before_ - 1));
}

bool AddReadProgress::Stopped() { return plat::StopRequested(); }

void AddReadProgress::Notice(std::string_view text) { Say(text); }

void AddReadProgress::NoMemory() { Say(kNoMemoryMessage); }

void AddReadProgress::NoMemoryNotice() { Say(kNoMemoryMessage); }

void AddReadProgress::Say(std::string_view message) {
    progress_.Say("dexlo add: " + source_ + ": " + plat::Cp437ToUtf8(MessageText(message).view()));
}

void AddReadProgress::DiskError(plat::dos::Result result) {
    // dir_ is copied into the fault, because the next call of Directory overwrites it. A result
    // that is no failure leaves no fault, so the source still counts as read whole.
    if (Failed(result)) faults_.push_back({dir_, "cannot be read " + Reason(result)});
}

void AddReadProgress::DiskErrorAt(plat::dos::Result result, std::uint64_t sector) {
    if (Failed(result))
        faults_.push_back({dir_, "cannot read sector " + std::to_string(sector) + " " + Reason(result)});
}

void AddReadProgress::ReadInPart(std::string_view what) { faults_.push_back({dir_, plat::Cp437ToUtf8(what)}); }

void AddReadProgress::NoTempRoom(std::string_view path, std::string_view dir, int error) {
    // Named without a place: the path says where.
    faults_.push_back({std::nullopt, plat::Cp437ToUtf8(path) + " not entered: no room for its temporary copy in " +
                                         std::string(dir) + " (" + std::strerror(error) + ")"});
}

void AddReadProgress::UnreadableDirectories(std::int64_t count, std::string_view first) {
    std::string shown = plat::Cp437ToUtf8(first);
    // The host tree add reads as its drive: the part below its root, after the source.
    const std::string root = plat::FollowLinks(sourcePath_);
    // The size test keeps substr in range: for the root itself, from could be one past the end of
    // the path and substr would throw. When this test fails, the converted text of first is shown
    // instead.
    if (const std::optional<std::string> host = plat::HostPathOf(first);
        !sourcePath_.empty() && host && host->starts_with(root) && host->size() > root.size()) {
        // Skips the slash after the root unless the root ends in one. With source "src" and root
        // "/d/src", "/d/src/LOCKED" is cut from 7 and shown as "src/LOCKED"; with root "/" the cut
        // is at 1.
        const std::size_t from = root.size() + (root.ends_with('/') ? 0 : 1);
        shown = sourcePath_ + (sourcePath_.ends_with('/') ? "" : "/") + host->substr(from);
    }
    progress_.Say("dexlo add: " + source_ + ": " + std::to_string(count) +
                  " directories could not be read, first: " + plat::Printable(shown));
}

bool AddReadProgress::NotARegularFile(std::string_view name) {
    progress_.Say("dexlo add: " + source_ + ": " + plat::Cp437ToUtf8(name) + ": not a regular file");
    return true;
}
