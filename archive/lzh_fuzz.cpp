// Any bytes as an LZH archive: the lister lists what it can and never crashes, hangs
// or reads outside its input.
#include "archive/fuzz_support.h"
#include "archive/lzh_lister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::RunLister(arch::ListLzh, data, size);
}
