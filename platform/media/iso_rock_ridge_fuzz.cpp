// Fuzzes the Rock Ridge name reader: the input's first byte is the length of a system
// use area that follows it; the whole input is the disc its continuation areas point
// into (in blocks of 512 bytes, so that small inputs reach them). It must never crash,
// and the name it gives is never longer than its bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/media/iso_rock_ridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::size_t area = std::min<std::size_t>(data[0], size - 1);
    std::vector<std::uint8_t> disc(data, data + size);
    std::shared_ptr<plat::fat::ImageIo> io = plat::fat::MakeMemoryImage(disc, false);
    (void)plat::iso::SuspSkip(data + 1, area);
    std::string name = plat::iso::RockRidgeName(*io, 512, data + 1, area);
    if (name.size() > plat::iso::kMaxRockRidgeName) std::abort();
    return 0;
}
