// Fuzz target for the partition table and the fixed-VHD footer: the input is a
// hard-disk image. The table is read, each partition probed for a FAT volume as a
// drive would be, and the volume found walked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/fat_drive.h"
#include "platform/media/fuzz_drive_walk.h"
#include "platform/media/medium_probe.h"
#include "platform/media/partition_table.h"
#include "platform/media/vhd_footer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<plat::fat::ImageIo> disk =
        plat::fat::MakeMemoryImage(std::vector<std::uint8_t>(data, data + size), true);
    (void)plat::fat::ReadVhdFooter(*disk);
    std::vector<plat::fat::Partition> table;
    if (plat::fat::ReadPartitionTable(*disk, table)) {
        for (const plat::fat::Partition& p : table) {
            plat::fat::Medium m;
            if (Failed(plat::fat::ProbeMedium(disk, p.number, m))) continue;
            std::unique_ptr<plat::Drive> drive;
            if (!Failed(plat::OpenFatMedium(m.io, drive))) fuzz::Exercise(*drive);
        }
    }
    plat::fat::Medium whole;
    (void)plat::fat::ProbeMedium(disk, std::nullopt, whole);
    return 0;
}
