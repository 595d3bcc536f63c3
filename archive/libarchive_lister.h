// RAR (1.5 to 5), 7z, CAB and TAR archives, plain or gzip-compressed (TGZ), listed by
// libarchive reading through the ByteSource, so that an archive inside a disk image
// lists as well as one on the host. Headers only: each member's data is skipped. A
// gzip stream libarchive refuses whole (a TGZ without its trailer) is inflated by
// zlib instead (archive/gunzip_source.h): its members before the damage are listed.
#pragma once

#include "archive/lister.h"

namespace arch {

ListResult ListWithLibarchive(ByteSource& source, MemberSink& sink);

}  // namespace arch
