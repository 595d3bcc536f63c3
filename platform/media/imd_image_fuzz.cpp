// Fuzz target for the ImageDisk reader: the input is an .IMD file. It is decoded,
// every sector read, and the FAT diskette it holds walked as a drive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/fat_drive.h"
#include "platform/media/fuzz_drive_walk.h"
#include "platform/media/imd_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = plat::fat::MakeMemoryImage(std::vector<std::uint8_t>(data, data + size), false);
    std::shared_ptr<plat::fat::ImageIo> diskette;
    if (Failed(plat::fat::DecodeImageDisk(*file, diskette))) return 0;
    std::vector<std::uint8_t> sector(512);
    for (std::uint64_t at = 0; at + sector.size() <= diskette->Size(); at += sector.size()) {
        (void)diskette->ReadAt(at, sector.data(), sector.size());
    }
    std::unique_ptr<plat::Drive> drive;
    if (!Failed(plat::OpenFatMedium(diskette, drive))) fuzz::Exercise(*drive);
    return 0;
}
