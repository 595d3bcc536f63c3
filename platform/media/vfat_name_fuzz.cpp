// Fuzzes the VFAT long-name decoder with arbitrary directory slots: it must never
// crash, and whatever name it gives is well-formed UTF-8 of at most 20 parts' worth.
#include <cstdint>
#include <cstdlib>

#include "platform/base/unicode_text.h"
#include "platform/media/vfat_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::fat::LongNameParts parts;
    for (std::size_t at = 0; at + 32 <= size; at += 32) {
        const std::uint8_t* slot = data + at;
        if ((slot[11] & 0x3F) == 0x0F) {
            parts.Add(slot);
            continue;
        }
        const std::string name = parts.TakeFor(slot);
        if (!plat::IsUtf8(name) || name.size() > std::size_t{31} * 13 * 4) std::abort();
    }
    return 0;
}
