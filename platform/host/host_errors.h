// errno values of host calls as DOS result codes.
#pragma once

#include "platform/dos_api/dos_result.h"

namespace plat {

enum class HostOp { Open, Read, Write, Dir };

// ENOENT 2, ENOTDIR 3, EMFILE/ENFILE 4, EACCES/EPERM 5, EROFS 150, ENOSPC 101, EIO 100
// on a read and 101 on a write; the rest as near as DOS has a code.
dos::Result DosCodeFromErrno(int e, HostOp op);

}  // namespace plat
