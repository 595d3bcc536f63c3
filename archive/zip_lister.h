// ZIP archives: the central directory, found through the end records; local headers
// and member data are never read.
#pragma once

#include "archive/lister.h"

namespace arch {

// Unreadable when the central directory cannot be found or read (see
// FindZipCentralDirectory); Damaged when its headers do not end exactly on its end.
// Before reading the directory the sink is told its size (plus the 20 end-record bytes
// kept after it), which it may decline.
ListResult ListZip(ByteSource& source, MemberSink& sink);

}  // namespace arch
