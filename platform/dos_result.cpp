// The pending I/O result, as a DOS compiler's run-time keeps it with checking off.
#include "platform/dos.h"

namespace plat::dos {
namespace {
int gPending = 0;
}

int IoResult() {
    int r = gPending;
    gPending = 0;
    return r;
}

int PeekIoResult() { return gPending; }

void SetIoResult(int code) { gPending = code; }

}  // namespace plat::dos
