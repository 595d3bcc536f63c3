// Any bytes as an archive holding a FILE_ID.DIZ: the ZIP reader (central directory,
// local header, inflate) and the libarchive one (LZH included) never crash, hang, read
// outside the bytes they were given or hand back more than the bound.
#include <cstdlib>

#include "archive/description_member.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (auto read : {arch::ReadZipDescription, arch::ReadLibarchiveDescription}) {
        arch::MemorySource source(bytes);
        const std::optional<std::string> text = read(source);
        if (text && text->size() > arch::kMaxDescriptionBytes) std::abort();
    }
    return 0;
}
