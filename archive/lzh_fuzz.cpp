// Any bytes in a file named X.LZH: the reader lists what it can and never crashes,
// hangs or reads outside the file or its buffers.
#include "archive/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::RunReader(ReadLzhDirectory, "X.LZH", data, size);
}
