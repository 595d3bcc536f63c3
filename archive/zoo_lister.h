// ZOO archives: the archive header points at a chain of directory entries, each
// naming the next; type-2 entries are checked by their CRC-16.
#pragma once

#include "archive/lister.h"

namespace arch {

ListResult ListZoo(ByteSource& source, MemberSink& sink);

}  // namespace arch
