/*
 * Holds the table of image kinds, the probe behind each row, and the questions about names and
 * extensions that are answered from the same rows. The probes share one image pointer, passed by
 * reference. One that answers none leaves it usable for the next row, either untouched or swapped
 * for the disk inside it; one that gives a result may have moved it away, so probing must stop
 * there. A quick test on the first bytes of an image runs the same probes to tell whether the rest
 * is worth decompressing.
 */
#include "platform/media/image_kind.h"

#include <algorithm>

#include <limits>
#include <vector>

#include "platform/media/cd_track_image.h"
#include "platform/media/cue_sheet.h"
#include "platform/media/fat_drive.h"
#include "platform/media/fat_image.h"
#include "platform/media/imd_image.h"
#include "platform/media/iso_drive.h"
#include "platform/media/iso_volume.h"
#include "platform/media/partition_table.h"
#include "platform/media/vhd_dynamic.h"
#include "platform/media/vhd_footer.h"

namespace plat::fat {
namespace {

// Any failure counts as no FAT here, a read error included, so callers cannot tell a damaged
// volume from a foreign one.
bool HoldsFat(ImageIo& io) {
    Geometry g;
    return !Failed(ProbeGeometry(io, g));
}

// The disk inside a VHD, for the kinds after it.
std::optional<dos::Result> ProbeVhd(std::shared_ptr<ImageIo>& image, const ProbeInput&, Medium&) {
    std::optional<VhdFooter> vhd = ReadVhdFooter(*image);
    if (!vhd) return std::nullopt;
    if (vhd->type == VhdType::Fixed) {
        // The footer's own position serves as the length, so the slice ends just before the footer
        // and later probes see only the raw disk.
        image = MakeSliceImage(image, 0, vhd->at);
        return std::nullopt;
    }
    std::shared_ptr<ImageIo> disk;
    // The footer has already settled the kind, so a failure to open the disk is the final answer
    // and later rows are not tried.
    if (dos::Result r = OpenDynamicVhd(image, *vhd, disk); Failed(r)) return r;
    image = std::move(disk);
    return std::nullopt;
}

std::optional<dos::Result> ProbeImageDisk(std::shared_ptr<ImageIo>& image, const ProbeInput& in, Medium& out) {
    if (!IsImageDisk(*image)) return std::nullopt;
    std::shared_ptr<ImageIo> diskette;
    if (dos::Result r = DecodeImageDisk(*image, diskette); Failed(r)) return r;
    // The decoded file is taken as a diskette without partitions, so asking for one by number is
    // refused just as contents without FAT are.
    if (in.partition || !HoldsFat(*diskette)) return dos::Result::UnknownMedia;
    out.io = std::move(diskette);
    return dos::Result::Ok;
}

std::optional<dos::Result> ProbeFatVolume(std::shared_ptr<ImageIo>& image, const ProbeInput& in, Medium& out) {
    Geometry g;
    const dos::Result fat = ProbeGeometry(*image, g);
    // Only UnknownMedia passes the image on to the next kinds. Another failure, such as a read
    // error, ends the probing with its own code.
    if (fat == dos::Result::UnknownMedia) return std::nullopt;
    if (Failed(fat)) return fat;
    if (in.partition) return dos::Result::UnknownMedia;  // a superfloppy has no partitions
    out.io = std::move(image);
    return dos::Result::Ok;
}

std::optional<dos::Result> ProbeIso(std::shared_ptr<ImageIo>& image, const ProbeInput& in, Medium& out) {
    if (!iso::IsIsoImage(*image)) return std::nullopt;
    if (in.partition) return dos::Result::UnknownMedia;
    out.io = std::move(image);
    return dos::Result::Ok;
}

// A CD image of raw or cooked sectors, as an ISO 9660 disc when the track holds one.
dos::Result ProbeTrack(std::shared_ptr<ImageIo> file, const cd::TrackLayout& track, Medium& out) {
    std::shared_ptr<ImageIo> disc = cd::MakeTrackImage(std::move(file), track);
    if (!iso::IsIsoImage(*disc)) return dos::Result::UnknownMedia;
    out.io = std::move(disc);
    return dos::Result::Ok;
}

// The text of a small file without NUL bytes; none for any other.
std::optional<std::string> SmallText(ImageIo& image) {
    // The size is checked before the string is made, so a large disk image is never read into
    // memory just to see whether it is a sheet.
    if (image.Size() == 0 || image.Size() > kMaxSheetBytes) return std::nullopt;
    std::string text(static_cast<std::size_t>(image.Size()), '\0');
    if (Failed(image.ReadAt(0, text.data(), text.size()))) return std::nullopt;
    if (text.find('\0') != std::string::npos) return std::nullopt;
    return text;
}

// A CUE sheet: 0 with out set, 157 when its data track holds no disc, 152 when its
// BIN cannot be opened.
std::optional<dos::Result> ProbeCueSheet(std::shared_ptr<ImageIo>& image, const ProbeInput& in, Medium& out) {
    std::optional<std::string> text = SmallText(*image);
    if (!text) return std::nullopt;
    std::optional<std::vector<cd::CueTrack>> tracks = cd::ParseCueSheet(*text);
    if (!tracks) return std::nullopt;
    if (in.partition) return dos::Result::UnknownMedia;
    std::optional<cd::DataTrack> data = cd::FirstDataTrack(*tracks);
    if (!data) return dos::Result::UnknownMedia;  // audio only
    // The opener may be an empty function, which must not be called; that case ends as NotReady,
    // like a BIN that cannot be opened.
    std::shared_ptr<ImageIo> bin = in.siblings ? in.siblings(data->file) : nullptr;
    if (!bin) return dos::Result::NotReady;
    cd::TrackLayout layout;
    layout.startByte = data->startByte;
    layout.sectorBytes = data->sectorBytes;
    layout.dataAt = data->dataAt;
    // The division drops a partial last sector: 23600 bytes at 2352 a sector give 10. A track
    // without a known length gets the largest count, meaning no limit from the sheet.
    layout.sectors = data->bytes ? *data->bytes / data->sectorBytes : std::numeric_limits<std::uint64_t>::max();
    return ProbeTrack(std::move(bin), layout, out);
}

std::optional<dos::Result> ProbeRawTrack(std::shared_ptr<ImageIo>& image, const ProbeInput& in, Medium& out) {
    std::optional<cd::TrackLayout> raw = cd::RawTrackOf(*image);
    if (!raw) return std::nullopt;
    if (in.partition) return dos::Result::UnknownMedia;
    return ProbeTrack(std::move(image), *raw, out);
}

// Once a table is read the answer is final. With no FAT in partition 1 and FAT in partition 2,
// asking for none gives 2, while asking for 1 gives UnknownMedia, not the next one that would fit.
std::optional<dos::Result> ProbePartitions(std::shared_ptr<ImageIo>& disk, const ProbeInput& in, Medium& out) {
    std::vector<Partition> table;
    if (!ReadPartitionTable(*disk, table)) return std::nullopt;
    for (const Partition& p : table) {
        if (in.partition && p.number != *in.partition) continue;
        // An extended partition is a container for others and holds no volume itself; one that is
        // not wholly in the image is passed over too.
        if (IsExtendedType(p.type) || !p.inImage) continue;
        std::shared_ptr<ImageIo> volume = MakeSliceImage(disk, p.Offset(), p.Bytes());
        if (!HoldsFat(*volume)) continue;
        out.io = std::move(volume);
        return dos::Result::Ok;
    }
    return dos::Result::UnknownMedia;
}

// The order matters. The VHD row comes first because it swaps in the disk that the other rows then
// examine, and it has no drive of its own.
constexpr ImageKind kKinds[] = {
    {.name = "fixed or dynamic VHD", .extensions = ".VHD", .probe = ProbeVhd, .markInHead = false},
    {.name = "ImageDisk", .extensions = ".IMD", .probe = ProbeImageDisk, .drive = OpenFatMedium},
    {.name = "FAT diskette", .extensions = ".IMG .IMA .DSK .VFD", .probe = ProbeFatVolume, .drive = OpenFatMedium},
    {.name = "ISO 9660", .extensions = ".ISO", .probe = ProbeIso, .drive = OpenIsoMedium},
    // Not entered: the BIN it names lies beside it, not inside the entered member.
    {.name = "CD image as BIN/CUE",
     .extensions = ".CUE",
     .probe = ProbeCueSheet,
     .drive = OpenIsoMedium,
     .entered = false,
     .namesSiblings = true},
    {.name = "raw CD sectors", .extensions = ".BIN", .probe = ProbeRawTrack, .drive = OpenIsoMedium, .entered = false},
    {.name = "hard disk (MBR or GPT)", .extensions = "", .probe = ProbePartitions, .drive = OpenFatMedium},
};

// The first bytes of an image, as the image: its size as stated, reads past those bytes
// failing as a cut image's do.
class HeadImage final : public ImageIo {
public:
    // The stated size is raised to the bytes at hand if it is smaller, so Size never falls short
    // of what ReadAt can give.
    HeadImage(ImageIo& head, std::uint64_t size) : head_(head), size_(std::max(size, head.Size())) {}
    std::uint64_t Size() const override { return size_; }
    dos::Result ReadAt(std::uint64_t off, void* buf, std::size_t n) override {
        // Testing off first keeps the subtraction from wrapping. With 1000 bytes at hand, 100
        // bytes at 950 fail, since only 50 are left.
        if (off > head_.Size() || n > head_.Size() - off) return dos::Result::ReadFault;
        return head_.ReadAt(off, buf, n);
    }
    dos::Result WriteAt(std::uint64_t, const void*, std::size_t) override { return dos::Result::WriteProtected; }

private:
    // Held by reference, so head must outlive this object.
    ImageIo& head_;
    std::uint64_t size_;
};

// Compares whole extensions, one per step: for ".IMG .IMA", ".IMA" fails against the first, the
// list is cut behind the blank, and the rest matches. A row with an empty list matches nothing.
bool HasExtension(const ImageKind& kind, std::string_view ext) {
    for (std::string_view list = kind.extensions; !list.empty();) {
        const std::size_t blank = list.find(' ');
        if (list.substr(0, blank) == ext) return true;
        list.remove_prefix(blank == std::string_view::npos ? list.size() : blank + 1);
    }
    return false;
}

}  // namespace

std::span<const ImageKind> ImageKinds() { return kKinds; }

bool HeadMayHoldMedium(ImageIo& head, std::uint64_t size, std::string_view ext) {
    if (std::any_of(std::begin(kKinds), std::end(kKinds),
                    [ext](const ImageKind& kind) { return !kind.markInHead && HasExtension(kind, ext); }))
        return true;
    // With no opener, a CUE sheet that names a data track ends in NotReady, which still counts
    // below as a possible medium.
    const SiblingOpener none;
    const ProbeInput in{std::nullopt, none};
    for (const ImageKind& kind : kKinds) {
        if (!kind.markInHead) continue;
        // Made anew for each kind, since a probe may move the pointer away or replace it.
        std::shared_ptr<ImageIo> image = std::make_shared<HeadImage>(head, size);
        // Kept to notice a probe that answers none but has swapped in an inner disk, which also
        // counts as a find.
        const ImageIo* before = image.get();
        Medium found;
        // Any answer but "not of this kind" (an error a read past the head gave too)
        // leaves the member to be decompressed whole and probed as every image is.
        if (kind.probe(image, in, found) || image.get() != before) return true;
    }
    return false;
}

bool IsEnteredImageExtension(std::string_view ext) {
    return std::any_of(std::begin(kKinds), std::end(kKinds),
                       [ext](const ImageKind& kind) { return kind.entered && HasExtension(kind, ext); });
}

bool IsSheetExtension(std::string_view ext) {
    // The whole list is compared, not its parts, so this works for a row with a single extension,
    // as the CUE row has.
    return !ext.empty() && std::any_of(std::begin(kKinds), std::end(kKinds), [ext](const ImageKind& kind) {
        return kind.namesSiblings && kind.extensions == ext;
    });
}

std::string ImageKindsText() {
    std::string text;
    for (const ImageKind& kind : kKinds) {
        if (!text.empty()) text += ", ";
        text += kind.name;
    }
    return text;
}

}  // namespace plat::fat
