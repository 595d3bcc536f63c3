// Entering members and image files: the bounds, the decompression, and the hand-over
// to the archive listing or the directory scan.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_adapter.h"
#include "archive/archive_node.h"
#include "archive/entered_name.h"
#include "archive/lister.h"
#include "archive/member_data.h"
#include "archive/member_output.h"
#include "archive/nest.h"
#include "catalog/catalog_node.h"
#include "catalog/long_names.h"
#include "catalog/progress.h"
#include "platform/dos/entered_medium.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/media/cue_sheet.h"
#include "platform/media/image_kind.h"
#include "platform/media/member_buffer.h"
#include "platform/media/temp_room.h"

namespace arch {

namespace {

// A decompressed member read as an archive.
class BufferSource final : public ByteSource {
public:
    explicit BufferSource(plat::MemberBuffer& buffer) : buffer_(buffer) {}
    std::uint64_t Size() const override { return buffer_.Size(); }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        got = 0;
        if (pos >= buffer_.Size()) return true;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), buffer_.Size() - pos));
        if (Failed(buffer_.ReadAt(pos, buf.data(), n))) return false;
        got = n;
        return true;
    }

private:
    plat::MemberBuffer& buffer_;
};

enum class ImageRead { NoMedium, Whole, Damaged };

// Scans the medium of drive under path; longPath is the image's.
ImageRead ScanDrive(Nest& nest, std::unique_ptr<plat::Drive> drive, const Str80& path, std::string_view longPath) {
    Nest::Level deeper(nest);
    const bool whole = nest.Scan(plat::dos::Dir::OfMedium(std::move(drive)), path, longPath);
    return whole ? ImageRead::Whole : ImageRead::Damaged;
}

// Scans the medium image holds under path.
ImageRead ScanImage(Nest& nest, std::shared_ptr<plat::fat::ImageIo> image, const Str80& path,
                    std::string_view longPath) {
    std::unique_ptr<plat::Drive> drive;
    if (Failed(plat::OpenEnteredImage(std::move(image), drive))) return ImageRead::NoMedium;
    return ScanDrive(nest, std::move(drive), path, longPath);
}

// The member's path below the volume's root, when it fits a directory path.
std::optional<Str80> EnteredPath(Nest& nest, std::string_view dirPath, std::string_view name) {
    std::string path(dirPath);
    path += '\\';
    path += name;
    // Checked before the Str80 is made; a path over the limit is counted with the members too
    // deep.
    if (path.size() > plat::dos::kMaxDirPath) {
        nest.tooDeep.Add(path);
        return std::nullopt;
    }
    return Str80(path);
}

// A member's data unpacked within the nest's bounds, to be entered as path (below the
// volume's root); none, with the reason kept for the volume's notices or told, when
// it is not to be entered.
struct UnpackedMember {
    std::shared_ptr<plat::MemberBuffer> buffer;
    bool damaged = false;  // what came before the data broke off
};
std::optional<UnpackedMember> UnpackWithin(Nest& nest, MemberData& data, double size, const Str80& path,
                                           Progress& progress, MemberOutput::HeadTest head = {}) {
    const std::uint64_t limit = nest.Limits().bytes;
    if (size > static_cast<double>(limit)) {
        nest.tooLarge.Add(path.view());
        return std::nullopt;
    }
    // A copy past what memory holds goes to a temp file: one that has no room is
    // found before the work, or when the temp file fails on the way.
    const std::string_view shown = path.view().substr(1);
    const auto stated = static_cast<std::uint64_t>(std::max(0.0, size));
    if (stated > plat::kNestMemoryBytes)
        if (int error = plat::TempRoomFor(stated - plat::kNestMemoryBytes); error != 0) {
            progress.NoTempRoom(shown, plat::TempDirectory(), error);
            return std::nullopt;
        }
    auto buffer = std::make_shared<plat::MemberBuffer>();
    MemberOutput out(*buffer, limit, progress, std::move(head));
    const Unpacked unpacked = data.Unpack(out);
    if (unpacked == Unpacked::Stopped || unpacked == Unpacked::Unrecognised) return std::nullopt;
    if (unpacked == Unpacked::TooLarge) {
        nest.tooLarge.Add(path.view());
        return std::nullopt;
    }
    if (buffer->TempError() != 0) {
        progress.NoTempRoom(shown, plat::TempDirectory(), buffer->TempError());
        return std::nullopt;
    }
    if (unpacked == Unpacked::Overlapping) {
        nest.overlapping.Add(path.view());
        return std::nullopt;
    }
    if (unpacked == Unpacked::NotUnpacked) return std::nullopt;
    return UnpackedMember{std::move(buffer), unpacked == Unpacked::Damaged};
}

// What a broken member gave is kept, and the member says it is damaged, even when
// nothing of it could be read.
void NoteDamaged(Nest& nest, CatalogNode* entry, const Str80& path, std::string_view mark) {
    NoteDamage(entry, mark);
    nest.damaged.Add(path.view());
}

// The file a sheet's first data track lies in, as a path from the sheet's folder;
// none for a sheet without one, or one naming a file outside its folder.
std::optional<std::string> SheetDataFile(plat::MemberBuffer& sheet) {
    std::string text(static_cast<std::size_t>(sheet.Size()), '\0');
    if (Failed(sheet.ReadAt(0, text.data(), text.size()))) return std::nullopt;
    const std::optional<std::vector<plat::cd::CueTrack>> tracks = plat::cd::ParseCueSheet(text);
    if (!tracks) return std::nullopt;
    const std::optional<plat::cd::DataTrack> data = plat::cd::FirstDataTrack(*tracks);
    if (!data) return std::nullopt;
    return plat::SheetFilePath(data->file);
}

}  // namespace

bool HeadMayBe(const EnteredAs& as, plat::MemberBuffer& head, StatedSize size, std::uint64_t bound,
               std::string_view name) {
    // Both, as a DOS 1 diskette is known by its exact size, and a larger size only
    // lets more partitions lie inside the image.
    if (as.image)
        return (size.bytes > 0 && HeadMayHoldImage(head, size.bytes, name)) ||
               ((size.bytes == 0 || size.wraps) && HeadMayHoldImage(head, bound, name));
    BufferSource source(head);
    return HeadMayHoldArchive(*as.kind, source, name);
}

void EnterMember(Nest& nest, MemberData& data, std::string_view archivePath, CatalogNode* entry, Progress& progress,
                 const ArchiveKind& of, std::string_view longPath) {
    if (!nest.MayEnter()) return;
    const std::optional<EnteredAs> as = EnteredAsOf(entry->Name.view());
    if (!as) return;
    const std::optional<Str80> path = EnteredPath(nest, archivePath, entry->Name.view());
    if (!path) return;
    // The first bytes must show what the name says before the rest is decompressed: a
    // bomb of zeros stops there.
    const StatedSize stated{static_cast<std::uint64_t>(std::max(0.0, entry->Size)), of.sizeWraps};
    const MemberOutput::HeadTest head = [&as, entry, stated, bound = nest.Limits().bytes](plat::MemberBuffer& bytes) {
        return HeadMayBe(*as, bytes, stated, bound, entry->Name.view());
    };
    std::optional<UnpackedMember> unpacked = UnpackWithin(nest, data, entry->Size, *path, progress, head);
    if (!unpacked) return;
    bool damaged = unpacked->damaged;
    if (unpacked->buffer->Size() == 0) {
        // Damage before the first byte: nothing to enter.
    } else if (!as->image) {
        BufferSource source(*unpacked->buffer);
        (void)ListEnteredArchive(*as->kind, source, nest, Str80(archivePath), entry, progress, longPath);
    } else {
        damaged = ScanImage(nest, unpacked->buffer, *path, longPath) == ImageRead::Damaged || damaged;
    }
    if (damaged) NoteDamaged(nest, entry, *path, of.damageNote);
}

std::shared_ptr<plat::MemberBuffer> UnpackSheet(MemberData& data, Progress& progress) {
    auto sheet = std::make_shared<plat::MemberBuffer>();
    MemberOutput out(*sheet, plat::fat::kMaxSheetBytes, progress);
    if (data.Unpack(out) != Unpacked::Complete || sheet->Size() == 0) return nullptr;
    return sheet;
}

void EnterSheetMember(Nest& nest, const ArchivedSheet& sheet, std::string_view archivePath, Progress& progress,
                      std::string_view mark, const MemberFinder& find) {
    if (!nest.MayEnter()) return;
    const std::optional<std::string> file = SheetDataFile(*sheet.bytes);
    if (!file) return;
    const std::optional<Str80> path = EnteredPath(nest, archivePath, sheet.entry->Name.view());
    if (!path) return;
    // The data file's stored name: from the sheet's folder inside the archive.
    const std::size_t slash = sheet.storedName.find_last_of("/\\");
    std::string stored(slash == std::string_view::npos ? std::string_view{} : sheet.storedName.substr(0, slash + 1));
    stored += *file;
    std::optional<UnpackedMember> bin;
    // Its bounds are the disc's: it is named by the sheet's path.
    const bool found =
        find(stored, [&](MemberData& data, double size) { bin = UnpackWithin(nest, data, size, *path, progress); });
    if (!found || !bin || bin->buffer->Size() == 0) {
        if (bin) NoteDamaged(nest, sheet.entry, *path, mark);
        return;
    }
    const plat::fat::SiblingOpener siblings = [&](std::string_view name) -> std::shared_ptr<plat::fat::ImageIo> {
        const std::optional<std::string> asked = plat::SheetFilePath(name);
        return asked && *asked == *file ? bin->buffer : nullptr;
    };
    std::unique_ptr<plat::Drive> drive;
    bool damaged = bin->damaged;
    if (!Failed(plat::OpenSheetMedium(sheet.bytes, siblings, drive)))
        damaged = ScanDrive(nest, std::move(drive), *path, LongPathOf(*sheet.entry)) == ImageRead::Damaged || damaged;
    if (damaged) NoteDamaged(nest, sheet.entry, *path, mark);
}

void EnterImageFile(Nest& nest, const plat::dos::Dir& dir, const Str80& path, CatalogNode* entry) {
    const bool sheet = IsSheetName(entry->Name.view());
    if (!nest.MayEnter() || (!sheet && !IsImageName(entry->Name.view()))) return;
    const std::optional<Str80> entered = EnteredPath(nest, path.view(), entry->Name.view());
    if (!entered) return;
    // A CD kept as BIN/CUE is its sheet's disc; the BIN stays a plain entry.
    ImageRead read = ImageRead::NoMedium;
    if (sheet) {
        std::unique_ptr<plat::Drive> drive;
        if (!Failed(plat::OpenSheetImage(dir, entry->Name.view(), drive)))
            read = ScanDrive(nest, std::move(drive), *entered, LongPathOf(*entry));
    } else {
        std::shared_ptr<plat::fat::ImageIo> image;
        if (!Failed(plat::OpenImageFile(dir, entry->Name.view(), image)))
            read = ScanImage(nest, std::move(image), *entered, LongPathOf(*entry));
    }
    if (read == ImageRead::Damaged) {
        NoteDamage(entry, kCorruptedArchive);
        nest.damaged.Add(entered->view());
    }
}

}  // namespace arch
