// Fuzz target for GUID partition tables: the input is the start of a disk, its MBR
// made protective and the CRC-32s of the header in sector 1 and of its entries set
// right, so that mutations reach past the sums. Each partition found is probed and
// walked as a drive would walk it.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/fat_drive.h"
#include "platform/media/fat_image.h"
#include "platform/media/fuzz_drive_walk.h"
#include "platform/media/gpt_table.h"
#include "platform/media/medium_probe.h"

namespace {

void PutLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

// Sets the sums of the header in sector 1 as far as the bytes hold what they cover.
void FixSums(std::vector<std::uint8_t>& b) {
    constexpr std::size_t kHeader = 512;
    std::uint32_t size = plat::fat::Le32(b.data() + kHeader + 12);
    std::uint64_t entriesAt = plat::fat::Le32(b.data() + kHeader + 72) * std::uint64_t{512};
    std::uint64_t entriesBytes =
        std::uint64_t{plat::fat::Le32(b.data() + kHeader + 80)} * plat::fat::Le32(b.data() + kHeader + 84);
    if (entriesAt <= b.size() && entriesBytes <= b.size() - entriesAt)
        PutLe32(b, kHeader + 88, Crc(b.data() + entriesAt, static_cast<std::size_t>(entriesBytes)));
    if (size >= 92 && size <= 512) {
        PutLe32(b, kHeader + 16, 0);
        PutLe32(b, kHeader + 16, Crc(b.data() + kHeader, size));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> disk(data, data + size);
    constexpr std::size_t kThreeSectors = std::size_t{3} * 512;
    if (disk.size() < kThreeSectors) disk.resize(kThreeSectors, 0);
    disk[446 + 4] = 0xEE;
    disk[510] = 0x55;
    disk[511] = 0xAA;
    FixSums(disk);
    std::shared_ptr<plat::fat::ImageIo> io = plat::fat::MakeMemoryImage(std::move(disk), true);
    std::vector<plat::fat::Partition> table;
    if (plat::fat::ReadGptTable(*io, table)) {
        for (const plat::fat::Partition& p : table) {
            plat::fat::Medium m;
            if (Failed(plat::fat::ProbeMedium(io, p.number, m))) continue;
            std::unique_ptr<plat::Drive> drive;
            if (!Failed(plat::OpenFatMedium(m.io, drive))) fuzz::Exercise(*drive);
        }
    }
    return 0;
}
