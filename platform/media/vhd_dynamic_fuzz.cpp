// Fuzz target for dynamic VHD files: the input is the file, whose footer (the last 512
// bytes) and dynamic disk header get their checksums set right, so that mutations reach
// past them. The disk found is probed and walked as a drive would walk it, a label
// write included.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/fuzz_drive_walk.h"
#include "platform/media/medium_probe.h"
#include "platform/media/vhd_footer.h"

namespace {

// Sets the checksum at at + field of the count bytes at at.
void FixChecksum(std::vector<std::uint8_t>& b, std::size_t at, std::size_t count, std::size_t field) {
    if (at > b.size() || count > b.size() - at) return;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (i < field || i >= field + 4) sum += b[at + i];
    sum = ~sum;
    for (std::size_t i = 0; i < 4; ++i) b[at + field + i] = static_cast<std::uint8_t>(sum >> (24 - 8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    if (file.size() < 1024) return 0;
    const std::size_t footer = file.size() - 512;
    FixChecksum(file, footer, 512, 64);
    const std::uint64_t header = plat::fat::Be64(file.data() + footer + 16);
    if (header < file.size()) FixChecksum(file, static_cast<std::size_t>(header), 1024, 36);
    std::shared_ptr<plat::fat::ImageIo> io = plat::fat::MakeMemoryImage(std::move(file), true);
    plat::fat::Medium m;
    if (Failed(plat::fat::ProbeMedium(io, std::nullopt, m))) return 0;
    std::unique_ptr<plat::Drive> drive;
    if (!Failed(plat::fat::OpenMediumDrive(m, drive))) fuzz::Exercise(*drive);
    return 0;
}
