// Fuzz target for CUE sheets: the input is the sheet's text. The tracks are read and
// the first data track placed in its file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/media/cue_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto tracks = plat::cd::ParseCueSheet(text)) (void)plat::cd::FirstDataTrack(*tracks);
    return 0;
}
