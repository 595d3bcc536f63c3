// The data of a ZIP member, stored or deflated, found through its local header.
#pragma once

#include <cstdint>

#include "archive/lister.h"
#include "archive/member_data.h"

namespace arch {

struct ZipMemberPlace {
    std::uint64_t localHeader = 0;  // in the file, bytes in front of the archive counted
    std::uint64_t packed = 0;
    std::uint64_t original = 0;  // the size the headers state: no more is inflated
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
};

class ZipMemberData final : public MemberData {
public:
    ZipMemberData(ByteSource& source, const ZipMemberPlace& place) : source_(source), place_(place) {}
    Unpacked Unpack(MemberOutput& out) override;

    static bool MethodDecoded(std::uint16_t method);

private:
    ByteSource& source_;
    ZipMemberPlace place_;
};

}  // namespace arch
