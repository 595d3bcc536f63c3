// Fuzz target for the ISO 9660 reader. The input is a disc from its sector 16 on (the
// volume descriptors): the 32 KB before it are never read, so they are not asked of
// the fuzzer. Every directory is listed, every file read, the label read and a write
// of it refused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/fuzz_drive_walk.h"
#include "platform/media/iso_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSystemArea = std::size_t{16} * 2048;
    std::vector<std::uint8_t> disc(kSystemArea, 0);
    disc.insert(disc.end(), data, data + size);
    std::shared_ptr<plat::fat::ImageIo> io = plat::fat::MakeMemoryImage(std::move(disc), false);
    std::unique_ptr<plat::Drive> drive;
    if (!Failed(plat::OpenIsoMedium(io, drive))) fuzz::Exercise(*drive);
    return 0;
}
