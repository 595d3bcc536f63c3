// ARC archives: member headers from the first byte on, each followed by its packed data.
#pragma once

#include "archive/lister.h"

namespace arch {

// Unreadable when the first byte is not the header marker (not an ARC archive) or
// cannot be read; Damaged when the chain of headers breaks before the end header.
ListResult ListArc(ByteSource& source, MemberSink& sink);

}  // namespace arch
