// Any bytes as a ZOO archive: the lister lists what it can and never crashes, hangs
// or reads outside the bytes it was given.
#include "archive/lister_fuzz_support.h"
#include "archive/zoo_lister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::RunLister(arch::ListZoo, data, size);
}
