// Fuzzes the DESCRIPT.ION parser with arbitrary file contents: it must never crash,
// and every description it gives is one a comment can hold.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reader/descriptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const FileDescription& d : ParseDescriptIon(text)) {
        if (d.name.empty() || d.description.empty() || d.description.size() > 80) std::abort();
        for (char c : d.description)
            if (static_cast<unsigned char>(c) < 32 || c == '\x7f') std::abort();
    }
    return 0;
}
