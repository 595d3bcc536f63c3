// Hops from member header to member header by the packed sizes, never reading the
// members' data.
#include "archive/arc_lister.h"

#include <cstdint>

#include "archive/header_walk.h"
#include "archive/le_bytes.h"

namespace arch {

namespace {

// ARC member header, taken as 29 bytes whatever its type (little-endian):
//
//   0      1      2                        15         19     21     23     25         29
//  +------+------+------------------------+----------+------+------+------+----------+
//  | 1Ah  | type | name, NUL-terminated   | packed   | date | time | CRC  | original |
//  |      |      | (13 bytes)             | size (4) | (2)  | (2)  | (2)  | size (4) |
//  +------+------+------------------------+----------+------+------+------+----------+
//
// The next header follows the packed data: position + 29 + packed size. Type 0 ends
// the archive, so its last two bytes are 1Ah 00h.
constexpr std::uint8_t kArcMarker = 0x1A;
constexpr std::size_t kArcOffType = 1;
constexpr std::size_t kArcOffName = 2;
constexpr std::size_t kArcNameField = 13;
constexpr std::size_t kArcOffPackedSize = 15;
constexpr std::size_t kArcOffDate = 19;
constexpr std::size_t kArcOffOriginalSize = 25;
constexpr std::size_t kArcHeaderSize = 29;
constexpr std::size_t kArcEndSize = 2;

WalkStep ReadArcHeader(HeaderBytes& bytes, std::uint64_t pos) {
    WalkStep step;
    // Fewer bytes at the end of the file do for the 2-byte end header only: a member
    // header that the end cuts short makes no member. A read error breaks the chain too.
    const std::optional<Bytes> h = bytes.At(pos, kArcHeaderSize);
    if (!h || h->size() < kArcEndSize || (*h)[0] != kArcMarker) return step;
    if ((*h)[kArcOffType] == 0) {
        step.kind = WalkStep::Kind::End;
        return step;
    }
    if (h->size() < kArcHeaderSize) return step;
    step.kind = WalkStep::Kind::Member;
    step.member.name = UpToNul(TextAt(*h, kArcOffName, kArcNameField));
    step.member.size = Le32(&(*h)[kArcOffOriginalSize]);
    step.member.date = Le16(&(*h)[kArcOffDate]);
    step.next = Beyond(pos, kArcHeaderSize, Le32(&(*h)[kArcOffPackedSize]));
    return step;
}

}  // namespace

ListResult ListArc(ByteSource& source, MemberSink& sink) {
    HeaderBytes bytes(source);
    const std::optional<Bytes> first = bytes.At(0, 1);
    if (!first || first->empty() || (*first)[0] != kArcMarker) return ListResult::Unreadable;
    if (!sink.Begin(0)) return ListResult::Stopped;
    return WalkHeaders(sink, [&bytes](std::uint64_t pos) { return ReadArcHeader(bytes, pos); });
}

}  // namespace arch
