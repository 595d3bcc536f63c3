// ARJ archives: the main header, then one header per member, each checked by its
// CRC-32, hopping over the members' data by their compressed sizes.
#pragma once

#include "archive/lister.h"

namespace arch {

ListResult ListArj(ByteSource& source, MemberSink& sink);

}  // namespace arch
