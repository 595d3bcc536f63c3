// Any bytes as a ZIP archive: the lister lists what it can and never crashes, hangs
// or reads outside its input.
#include "archive/fuzz_support.h"
#include "archive/zip_lister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::RunLister(arch::ListZip, data, size);
}
