// LZH archives: member headers of levels 0 to 3 from the first byte on, each followed
// by its packed data, ended by a zero byte.
#pragma once

#include "archive/lister.h"

namespace arch {

// Unreadable when the first header carries no "-lh" method or a zero size (not an LZH
// archive, or an empty one) or cannot be read. Damaged when the walk does not end on
// the closing zero byte, or meets a header that it cannot trust (see the stop rule in
// the source).
ListResult ListLzh(ByteSource& source, MemberSink& sink);

}  // namespace arch
