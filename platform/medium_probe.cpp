/*
 * Decides what kind of medium an image holds by trying formats in a fixed order, and hands back
 * the bytes of the volume. A fixed VHD's footer is cut off first, so the later tests see the bare
 * disk. The result is set only on success.
 */
#include "platform/medium_probe.h"

#include "platform/fat_image.h"
#include "platform/imd_image.h"
#include "platform/iso_volume.h"
#include "platform/partition_table.h"
#include "platform/vhd_footer.h"

namespace plat::fat {
namespace {

bool HoldsFat(ImageIo& io) {
    Geometry g;
    return ProbeGeometry(io, g) == 0;
}

int ProbePartitions(const std::shared_ptr<ImageIo>& disk, std::optional<int> partition, Medium& out) {
    std::vector<Partition> table;
    if (!ReadPartitionTable(*disk, table)) return code::UnknownMedia;
    for (const Partition& p : table) {
        if (partition && p.number != *partition) continue;
        // An extended partition only contains others, and one running past the image is not
        // probed. When a partition asked for by number is skipped here, the result is 157 and no
        // other is tried.
        if (IsExtendedType(p.type) || !p.inImage) continue;
        std::shared_ptr<ImageIo> volume = MakeSliceImage(disk, p.Offset(), p.Bytes());
        if (!HoldsFat(*volume)) continue;
        out = Medium{MediumKind::Fat, std::move(volume)};
        return 0;
    }
    return code::UnknownMedia;
}

}  // namespace

int ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out) {
    if (std::optional<std::uint64_t> raw = FixedVhdDataSize(*image)) image = MakeSliceImage(image, 0, *raw);

    if (IsImageDisk(*image)) {
        std::shared_ptr<ImageIo> diskette;
        if (int r = DecodeImageDisk(*image, diskette)) return r;
        if (partition || !HoldsFat(*diskette)) return code::UnknownMedia;
        out = Medium{MediumKind::Fat, std::move(diskette)};
        return 0;
    }
    Geometry g;
    int fat = ProbeGeometry(*image, g);
    // Only an unknown format lets the search go on; another error is returned as it is, not taken
    // for a missing FAT volume.
    if (fat != 0 && fat != code::UnknownMedia) return fat;
    if (fat == 0) {
        if (partition) return code::UnknownMedia;  // a superfloppy has no partitions
        out = Medium{MediumKind::Fat, std::move(image)};
        return 0;
    }
    if (iso::IsIsoImage(*image)) {
        if (partition) return code::UnknownMedia;
        out = Medium{MediumKind::Iso, std::move(image)};
        return 0;
    }
    return ProbePartitions(image, partition, out);
}

}  // namespace plat::fat
