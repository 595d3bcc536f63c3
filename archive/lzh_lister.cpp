// Hops from header to header by the header and packed sizes, never reading the
// members' data.
#include "archive/lzh_lister.h"

#include "archive/header_walk.h"
#include "archive/lzh_header.h"
#include "archive/lzh_member_data.h"
#include "archive/member_name.h"

namespace arch {

namespace {

constexpr std::size_t kOffHeaderSize = 0;
constexpr std::size_t kOffMethodL = 3;  // "l" of "-lhN-"
constexpr std::size_t kOffMethodH = 4;  // "h"
constexpr std::size_t kMaxName = 12;
constexpr std::size_t kOffMethod = 2;  // "-lhN-", at the same place in every level
constexpr std::size_t kMethodLength = 5;

// The stop rule. A name longer than 12 characters (a path, a Unix link's
// "name|target") was once the sign of a header that is not one; now it is listed when
// the header's checksum or CRC vouches for it. A long name without that stops the walk,
// except on the first header, which is listed all the same and leaves the archive
// noted as damaged.
WalkStep ReadStep(HeaderBytes& bytes, LzhHeader& header, LzhMemberData& data, std::uint64_t pos) {
    WalkStep step;
    header = ReadLzhHeader(bytes, pos);
    if (header.is == LzhHeader::Is::End) step.kind = WalkStep::Kind::End;
    if (header.is != LzhHeader::Is::Member) return step;
    if (header.name.size() > kMaxName && !header.verified) {
        if (pos != 0) return step;
        step.suspect = true;
    }
    step.kind = WalkStep::Kind::Member;
    step.member = Member{header.name, header.size, header.date, header.attr};
    header.longName = Utf8NameOf(header.name);
    step.member.longName = header.longName;
    step.next = header.next;
    if (const std::optional<Bytes> head = bytes.At(pos, kOffMethod + kMethodLength);
        head && head->size() == kOffMethod + kMethodLength) {
        const std::string_view method(reinterpret_cast<const char*>(head->data() + kOffMethod), kMethodLength);
        if (LzhMemberData::MethodDecoded(method)) {
            data.Place(pos, header.next);
            step.member.data = &data;
        }
    }
    return step;
}

}  // namespace

ListResult ListLzh(ByteSource& source, MemberSink& sink) {
    HeaderBytes bytes(source);
    const std::optional<Bytes> first = bytes.At(0, kOffMethodH + 1);
    if (!first) return ListResult::Unreadable;
    if (first->size() <= kOffMethodH || (*first)[kOffHeaderSize] == 0 || (*first)[kOffMethodL] != 'l' ||
        (*first)[kOffMethodH] != 'h')
        return ListResult::Unreadable;
    if (!sink.Begin(0)) return ListResult::Stopped;
    LzhHeader header;  // holds the member's name while the sink takes it
    LzhMemberData data(source);
    return WalkHeaders(sink, [&](std::uint64_t pos) { return ReadStep(bytes, header, data, pos); });
}

}  // namespace arch
