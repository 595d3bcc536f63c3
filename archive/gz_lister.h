// GZ files: one member, named as gzip stores it (or as the file without ".GZ"), its
// size from the trailer as gzip -l shows it; nothing is decompressed to list it. A GZ
// that holds a TAR (found from its first 512 bytes, the only ones inflated) lists the
// TAR's members instead.
#pragma once

#include <string_view>

#include "archive/lister.h"

namespace arch {

ListResult ListGz(ByteSource& source, MemberSink& sink, std::string_view archiveName);

}  // namespace arch
