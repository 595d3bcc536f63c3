// The walk that ARC and LZH archives share: a chain of member headers, each followed by
// its member's data, so that every header says where the next one starts. The format
// reads one header at a time; the walk hands its members to the sink and ends on the
// format's end mark (complete) or on anything else (damaged).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "archive/le_bytes.h"
#include "archive/lister.h"

namespace arch {

// What lies at one position of the walk.
struct WalkStep {
    enum class Kind { Member, End, Damage };
    Kind kind = Kind::Damage;
    Member member;           // Member: what it lists (its name valid until the next read)
    std::uint64_t next = 0;  // Member: where the next header starts
    bool suspect = false;    // Member: listed all the same, but the archive counts as damaged
};

// The header bytes of a walk, read at any position of the archive. Bytes already read
// are served again without a read, so that a format may look at a header's fixed part
// first and then take the whole header.
class HeaderBytes {
public:
    explicit HeaderBytes(ByteSource& source) : source_(source) {}
    // The bytes at pos, up to count: fewer at the end of the archive, none at or past
    // it. Nothing on a read error. Valid until the next call.
    std::optional<Bytes> At(std::uint64_t pos, std::size_t count);

private:
    ByteSource& source_;
    std::vector<std::uint8_t> buf_;
    std::uint64_t bufPos_ = 0;
    std::size_t bufLength_ = 0;  // what the last read gave; less than asked at the end
    bool bufAtEnd_ = false;      // the last read reached the end of the archive
};

// pos + a + b, or the largest offset when that does not fit in 64 bits: a step that
// leaves every archive behind, so that a walk never turns back.
inline std::uint64_t Beyond(std::uint64_t pos, std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (a > kMax - pos) return kMax;
    pos += a;
    return b > kMax - pos ? kMax : pos + b;
}

// Lists header after header from position 0, which the format has already recognised.
// read(pos) says what lies at pos; each member's next position must lie beyond pos.
template <class ReadStep>
ListResult WalkHeaders(MemberSink& sink, ReadStep&& read) {
    bool suspect = false;
    for (WalkStep step = read(std::uint64_t{0});; step = read(step.next)) {
        if (step.kind == WalkStep::Kind::End) return suspect ? ListResult::Damaged : ListResult::Complete;
        if (step.kind == WalkStep::Kind::Damage) return ListResult::Damaged;
        suspect = suspect || step.suspect;
        if (!sink.Add(step.member)) return ListResult::Stopped;
    }
}

}  // namespace arch
