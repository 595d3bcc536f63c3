// What an archive lister sees and gives back. A lister reads the archive's bytes from a
// ByteSource at any offset, hands each member it finds to a MemberSink and says how the
// walk ended. It makes no catalog nodes and shows nothing; the adapter that calls it
// does both, so that listers run on memory in tests and fuzzers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace arch {

class MemberData;

// Decompression asks whether to stop after this many bytes, so that a stop request
// waits for no more than one such step.
inline constexpr std::uint64_t kStopCheckBytes = std::uint64_t{1} << 20;

// The archive's bytes. Archives of several GiB list, so offsets and sizes are 64-bit.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to buf.size() bytes at pos; got is what the source held there (fewer at
    // its end, 0 past it). False on a read error (then got is 0).
    virtual bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) = 0;
};

// Bytes already in memory: tests, fuzzers and archives inside archives.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        got = 0;
        if (pos >= bytes_.size()) return true;
        const std::size_t left = bytes_.size() - static_cast<std::size_t>(pos);
        got = buf.size() < left ? buf.size() : left;
        for (std::size_t i = 0; i < got; ++i) buf[i] = bytes_[static_cast<std::size_t>(pos) + i];
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// One member as the archive stores it.
struct Member {
    std::string_view name;   // stored name, path included, in the archive's bytes
    std::uint64_t size = 0;  // original (uncompressed) size
    std::uint16_t date = 0;  // DOS packed date
    std::uint8_t attr = 0;   // DOS attribute byte
    // Its data, while the sink holds the member, when the lister can decode it (not
    // encrypted, a method Dexlo decodes); none otherwise.
    MemberData* data = nullptr;
    // The stored name, path included, as the archive's own rules read it, in UTF-8
    // (empty when the lister knows no more than name).
    std::string_view longName = {};
};

// Takes the members one by one; false asks the lister to stop (memory ran low).
class MemberSink {
public:
    virtual ~MemberSink() = default;
    // The archive is recognised and about to be listed, with heldBytes of it (a ZIP's
    // central directory) to be kept in memory for the walk. Called at most once, before
    // the first member; a lister that holds nothing may leave it out. False declines the
    // archive: the lister then returns Stopped without reading on.
    virtual bool Begin(std::uint64_t heldBytes) {
        (void)heldBytes;
        return true;
    }
    virtual bool Add(const Member& member) = 0;
    // Asked inside long work between members (every MiB a lister inflates itself,
    // every block libarchive reads): true ends the walk there, as damage would.
    virtual bool StopAsked() { return false; }
};

// How a walk ended.
enum class ListResult {
    Complete,    // every member listed
    Damaged,     // the members before the damage were listed
    Unreadable,  // no directory found or it could not be read: nothing listed
    Stopped,     // the sink asked to stop
};

}  // namespace arch
