// Any bytes as a RAR, 7z, CAB, TAR or TGZ archive: libarchive, reading them through
// the lister's callbacks, lists what it can, and the lister never crashes, hangs or
// reads outside the bytes it was given.
#include "archive/libarchive_lister.h"
#include "archive/lister_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::RunLister(arch::ListWithLibarchive, data, size);
}
