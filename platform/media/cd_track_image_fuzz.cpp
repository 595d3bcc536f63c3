// Fuzz target for BIN files of raw CD sectors. The input is the first byte (its low bit
// picks mode 1 or mode 2) and then the track from its raw sector 16 on (the volume
// descriptors): the 16 sectors before it, never read but for the sync pattern of the
// first, are made here. The disc found is walked as a drive would walk it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/cd_track_image.h"
#include "platform/media/fuzz_drive_walk.h"
#include "platform/media/iso_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bin(std::size_t{16} * plat::cd::kRawBytes, 0);
    for (std::size_t i = 1; i < 11; ++i) bin[i] = 0xFF;
    bin[15] = (data[0] & 1) ? 2 : 1;
    bin.insert(bin.end(), data + 1, data + size);
    std::shared_ptr<plat::fat::ImageIo> file = plat::fat::MakeMemoryImage(std::move(bin), false);
    std::optional<plat::cd::TrackLayout> track = plat::cd::RawTrackOf(*file);
    if (!track) return 0;
    std::unique_ptr<plat::Drive> drive;
    if (!Failed(plat::OpenIsoMedium(plat::cd::MakeTrackImage(file, *track), drive))) fuzz::Exercise(*drive);
    return 0;
}
