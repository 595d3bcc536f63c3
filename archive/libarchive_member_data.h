// The data of the member a libarchive reader has just read the header of (RAR, 7z,
// CAB, TAR, TGZ, and LZH members of the methods Dexlo enters).
#pragma once

#include <archive.h>

#include "archive/member_data.h"

namespace arch {

class LibarchiveMemberData final : public MemberData {
public:
    explicit LibarchiveMemberData(archive* reader) : reader_(reader) {}
    Unpacked Unpack(MemberOutput& out) override;

private:
    archive* reader_;
};

}  // namespace arch
