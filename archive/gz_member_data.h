// The data of a GZ file's one member: the gzip stream inflated from the file's start.
#pragma once

#include "archive/lister.h"
#include "archive/member_data.h"

namespace arch {

class GzMemberData final : public MemberData {
public:
    explicit GzMemberData(ByteSource& source) : source_(source) {}
    Unpacked Unpack(MemberOutput& out) override;

private:
    ByteSource& source_;
};

}  // namespace arch
