#include "platform/media/medium_probe.h"

#include <limits>
#include <string>
#include <vector>

#include "platform/media/cd_track_image.h"
#include "platform/media/cue_sheet.h"
#include "platform/media/fat_image.h"
#include "platform/media/imd_image.h"
#include "platform/media/iso_volume.h"
#include "platform/media/partition_table.h"
#include "platform/media/vhd_dynamic.h"
#include "platform/media/vhd_footer.h"

namespace plat::fat {
namespace {

// Larger files are no CUE sheet: 99 tracks take a few KiB.
constexpr std::uint64_t kMaxCueBytes = std::uint64_t{64} << 10;

bool HoldsFat(ImageIo& io) {
    Geometry g;
    return ProbeGeometry(io, g) == 0;
}

int ProbePartitions(const std::shared_ptr<ImageIo>& disk, std::optional<int> partition, Medium& out) {
    std::vector<Partition> table;
    if (!ReadPartitionTable(*disk, table)) return code::UnknownMedia;
    for (const Partition& p : table) {
        if (partition && p.number != *partition) continue;
        if (IsExtendedType(p.type) || !p.inImage) continue;
        std::shared_ptr<ImageIo> volume = MakeSliceImage(disk, p.Offset(), p.Bytes());
        if (!HoldsFat(*volume)) continue;
        out = Medium{MediumKind::Fat, std::move(volume)};
        return 0;
    }
    return code::UnknownMedia;
}

// The disk inside a VHD, or the image itself when it is none.
int UnwrapVhd(std::shared_ptr<ImageIo>& image) {
    std::optional<VhdFooter> vhd = ReadVhdFooter(*image);
    if (!vhd) return 0;
    if (vhd->type == VhdType::Fixed) {
        image = MakeSliceImage(image, 0, vhd->at);
        return 0;
    }
    std::shared_ptr<ImageIo> disk;
    if (int r = OpenDynamicVhd(image, *vhd, disk)) return r;
    image = std::move(disk);
    return 0;
}

// The text of a small file without NUL bytes; none for any other.
std::optional<std::string> SmallText(ImageIo& image) {
    if (image.Size() == 0 || image.Size() > kMaxCueBytes) return std::nullopt;
    std::string text(static_cast<std::size_t>(image.Size()), '\0');
    if (image.ReadAt(0, text.data(), text.size()) != 0) return std::nullopt;
    if (text.find('\0') != std::string::npos) return std::nullopt;
    return text;
}

// A CD image of raw or cooked sectors, as an ISO 9660 disc when the track holds one.
int ProbeTrack(std::shared_ptr<ImageIo> file, const cd::TrackLayout& track, Medium& out) {
    std::shared_ptr<ImageIo> disc = cd::MakeTrackImage(std::move(file), track);
    if (!iso::IsIsoImage(*disc)) return code::UnknownMedia;
    out = Medium{MediumKind::Iso, std::move(disc)};
    return 0;
}

// A CUE sheet: 0 with out set, 157 when its data track holds no disc, 152 when its
// BIN cannot be opened; none when the text is no CUE sheet.
std::optional<int> ProbeCueSheet(ImageIo& image, const SiblingOpener& siblings, Medium& out) {
    std::optional<std::string> text = SmallText(image);
    if (!text) return std::nullopt;
    std::optional<std::vector<cd::CueTrack>> tracks = cd::ParseCueSheet(*text);
    if (!tracks) return std::nullopt;
    std::optional<cd::DataTrack> data = cd::FirstDataTrack(*tracks);
    if (!data) return code::UnknownMedia;  // audio only
    std::shared_ptr<ImageIo> bin = siblings ? siblings(data->file) : nullptr;
    if (!bin) return code::NotReady;
    cd::TrackLayout layout;
    layout.startByte = data->startByte;
    layout.sectorBytes = data->sectorBytes;
    layout.dataAt = data->dataAt;
    layout.sectors = data->bytes ? *data->bytes / data->sectorBytes : std::numeric_limits<std::uint64_t>::max();
    return ProbeTrack(std::move(bin), layout, out);
}

}  // namespace

int ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out,
                const SiblingOpener& siblings) {
    if (int r = UnwrapVhd(image)) return r;

    if (IsImageDisk(*image)) {
        std::shared_ptr<ImageIo> diskette;
        if (int r = DecodeImageDisk(*image, diskette)) return r;
        if (partition || !HoldsFat(*diskette)) return code::UnknownMedia;
        out = Medium{MediumKind::Fat, std::move(diskette)};
        return 0;
    }
    Geometry g;
    int fat = ProbeGeometry(*image, g);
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
    if (std::optional<int> cue = ProbeCueSheet(*image, siblings, out)) return partition ? code::UnknownMedia : *cue;
    if (std::optional<cd::TrackLayout> raw = cd::RawTrackOf(*image)) {
        if (partition) return code::UnknownMedia;
        return ProbeTrack(std::move(image), *raw, out);
    }
    return ProbePartitions(image, partition, out);
}

}  // namespace plat::fat
