// Any bytes as a GZ file: one member or, for a TAR inside, its members; the lister
// never crashes, hangs or reads outside the bytes it was given.
#include "archive/gz_lister.h"
#include "archive/lister_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::RunLister([](arch::ByteSource& s, arch::MemberSink& k) { return arch::ListGz(s, k, "FUZZ.GZ"); }, data,
                           size);
}
