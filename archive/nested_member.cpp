// Entering members and image files: the bounds, the decompression, and the hand-over
// to the archive listing or the directory scan.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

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
    if (path.size() > plat::dos::kMaxDirPath) {
        nest.tooDeep.Add(path);
        return std::nullopt;
    }
    return Str80(path);
}

}  // namespace

bool HeadMayBe(const EnteredAs& as, plat::MemberBuffer& head, std::uint64_t size, std::string_view name) {
    if (as.image) return HeadMayHoldImage(head, size, name);
    BufferSource source(head);
    return HeadMayHoldArchive(*as.kind, source, name);
}

void EnterMember(Nest& nest, MemberData& data, std::string_view archivePath, CatalogNode* entry, Progress& progress,
                 std::string_view mark, std::string_view longPath) {
    if (!nest.MayEnter()) return;
    const std::optional<EnteredAs> as = EnteredAsOf(entry->Name.view());
    if (!as) return;
    const std::optional<Str80> path = EnteredPath(nest, archivePath, entry->Name.view());
    if (!path) return;
    const std::uint64_t limit = nest.Limits().bytes;
    if (entry->Size > static_cast<double>(limit)) {
        nest.tooLarge.Add(path->view());
        return;
    }
    // A copy past what memory holds goes to a temp file: one that has no room is
    // found before the work, or when the temp file fails on the way.
    const std::string_view shown = path->view().substr(1);
    const auto stated = static_cast<std::uint64_t>(std::max(0.0, entry->Size));
    if (stated > plat::kNestMemoryBytes)
        if (int error = plat::TempRoomFor(stated - plat::kNestMemoryBytes); error != 0)
            return progress.NoTempRoom(shown, plat::TempDirectory(), error);
    auto buffer = std::make_shared<plat::MemberBuffer>();
    // The first bytes must show what the name says before the rest is decompressed: a
    // bomb of zeros stops there.
    MemberOutput out(*buffer, limit, progress,
                     [&as, entry, size = stated > 0 ? stated : limit](plat::MemberBuffer& head) {
                         return HeadMayBe(*as, head, size, entry->Name.view());
                     });
    const Unpacked unpacked = data.Unpack(out);
    if (unpacked == Unpacked::Stopped || unpacked == Unpacked::Unrecognised) return;
    if (unpacked == Unpacked::TooLarge) {
        nest.tooLarge.Add(path->view());
        return;
    }
    if (buffer->TempError() != 0) return progress.NoTempRoom(shown, plat::TempDirectory(), buffer->TempError());
    if (unpacked == Unpacked::Overlapping) {
        nest.overlapping.Add(path->view());
        return;
    }
    if (unpacked == Unpacked::NotUnpacked) return;

    bool damaged = unpacked == Unpacked::Damaged;
    if (buffer->Size() == 0) {
        // Damage before the first byte: nothing to enter.
    } else if (!as->image) {
        BufferSource source(*buffer);
        (void)ListEnteredArchive(*as->kind, source, nest, Str80(archivePath), entry, progress, longPath);
    } else {
        damaged = ScanImage(nest, buffer, *path, longPath) == ImageRead::Damaged || damaged;
    }
    // What a broken member gave is kept, and the member says it is damaged, even when
    // nothing of it could be read.
    if (damaged) {
        NoteDamage(entry, mark);
        nest.damaged.Add(path->view());
    }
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
