/*
 * Reads and writes the 11-byte volume label of a FAT image. Both directions load the root
 * directory's bytes and look for the slot that classifies as a label. Writing renames that slot or
 * fills a free one, then puts the same text in an extended boot sector and its matching backup.
 * The checks on the text, the volume's size and the root all come before the first write, so a
 * refusal there leaves the image as it was.
 */
#include "platform/media/fat_label.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/dos_api/dos.h"
#include "platform/media/fat_dir.h"

namespace plat::fat {
namespace {

std::array<std::uint8_t, 11> LabelField(std::string_view label11) {
    std::array<std::uint8_t, 11> f;
    f.fill(' ');
    for (std::size_t i = 0; i < f.size() && i < label11.size(); ++i) f[i] = static_cast<std::uint8_t>(label11[i]);
    return f;
}

// Stops at the end mark, so stale bytes in later slots are not taken for a label.
std::optional<std::size_t> FindLabelSlot(const DirBytes& root) {
    for (std::size_t i = 0; i < root.SlotCount(); ++i) {
        SlotKind kind = ClassifySlot(root.Slot(i));
        if (kind == SlotKind::End) break;
        if (kind == SlotKind::Label) return i;
    }
    return std::nullopt;
}

// A deleted slot before the end mark wins over the mark itself, so the end moves only when there
// is no gap to reuse.
std::optional<std::size_t> FindFreeSlot(const DirBytes& root) {
    for (std::size_t i = 0; i < root.SlotCount(); ++i) {
        SlotKind kind = ClassifySlot(root.Slot(i));
        if (kind == SlotKind::End || kind == SlotKind::Free) return i;
    }
    return std::nullopt;
}

// Low byte first, as FAT stores words: 0x1234 becomes 34 12.
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// FAT32's backup boot sector, when it is there and holds the same BPB up to the
// label (checkers compare the two).
bool BackupBootIsCopy(ImageIo& io, const Geometry& g) {
    if (g.fatBits != 32 || g.backupBootSector == 0 || g.backupBootSector >= g.reservedSectors) return false;
    std::array<std::uint8_t, kBootSectorBytes> boot{}, copy{};
    if (Failed(io.ReadAt(0, boot.data(), boot.size())) ||
        Failed(io.ReadAt(g.SectorOffset(g.backupBootSector), copy.data(), copy.size()))) {
        return false;
    }
    // The label itself is left out of the comparison, because WriteLabel has already changed it in
    // the main sector when it asks.
    return std::equal(boot.begin(), boot.begin() + static_cast<std::ptrdiff_t>(g.bootLabelOffset), copy.begin());
}

}  // namespace

dos::Result ReadLabel(ImageIo& io, const FatVolume& vol, Str11& label, bool& found) {
    found = false;
    DirBytes root;
    dos::Result result = ReadDirBytes(io, vol, kRootCluster, root);
    std::optional<std::size_t> slot = FindLabelSlot(root);
    // The read's result counts only when no label turned up; a label found ahead of a fault still
    // gives Ok.
    if (!slot) return result;
    const std::uint8_t* p = root.Slot(*slot);
    char text[11];
    for (std::size_t i = 0; i < sizeof text; ++i) text[i] = NameByte(p[i]);
    // Undoes the escape WriteLabel applies: a name starting with E5 is stored with 05 there.
    if (static_cast<std::uint8_t>(text[0]) == 0x05) text[0] = static_cast<char>(0xE5);
    label = std::string_view(text, sizeof text);
    found = true;
    return dos::Result::Ok;
}

dos::Result WriteLabel(ImageIo& io, const FatVolume& vol, std::string_view label11, std::uint16_t date,
                       std::uint16_t time) {
    std::array<std::uint8_t, 11> field = LabelField(label11);
    // Two copies are kept because only the directory needs the first byte escaped; the boot sector
    // gets the text unchanged.
    std::array<std::uint8_t, 11> stored = field;
    if (stored[0] == 0x00) return dos::Result::AccessDenied;  // would read as the end mark
    if (stored[0] == 0xE5) stored[0] = 0x05;                  // would read as a deleted entry

    // A volume larger than its image is damaged or trimmed: which of its sectors lie
    // where cannot be trusted, and nothing is written into it.
    const Geometry& g = vol.geometry();
    if (g.SectorOffset(g.totalSectors) > io.Size()) return dos::Result::SectorNotFound;

    DirBytes root;
    // Stricter than ReadLabel: after a fault the slots may be incomplete, so nothing is written.
    if (dos::Result r = ReadDirBytes(io, vol, kRootCluster, root); Failed(r)) return r;

    if (std::optional<std::size_t> slot = FindLabelSlot(root)) {
        // Only the 11 name bytes are replaced; the entry keeps its attribute, date and time.
        if (dos::Result r = io.WriteAt(root.SlotOffset(*slot), stored.data(), stored.size()); Failed(r)) return r;
    } else {
        std::optional<std::size_t> free = FindFreeSlot(root);
        if (!free) return dos::Result::AccessDenied;  // the root directory is full
        bool wasEnd = ClassifySlot(root.Slot(*free)) == SlotKind::End;
        // Zero-filled, so the start cluster and size of the new entry are 0.
        std::array<std::uint8_t, kEntryBytes> entry{};
        std::memcpy(entry.data(), stored.data(), stored.size());
        entry[11] = dos::attr::VolumeId;
        Put16(entry.data() + 22, time);
        Put16(entry.data() + 24, date);
        if (dos::Result r = io.WriteAt(root.SlotOffset(*free), entry.data(), entry.size()); Failed(r)) return r;
        // Taking the end mark's slot: what follows must still read as the end.
        if (wasEnd && *free + 1 < root.SlotCount() && root.Slot(*free + 1)[0] != 0) {
            // If the mark was in slot 3, slot 4 now needs a 0 first byte, or old data there would
            // read as entries. In the last slot the directory's size ends the scan instead.
            const std::uint8_t end = 0;
            if (dos::Result r = io.WriteAt(root.SlotOffset(*free + 1), &end, 1); Failed(r)) return r;
        }
    }

    if (!g.extendedBoot) return dos::Result::Ok;
    if (dos::Result r = io.WriteAt(g.bootLabelOffset, field.data(), field.size()); Failed(r)) return r;
    if (BackupBootIsCopy(io, g)) {
        return io.WriteAt(g.SectorOffset(g.backupBootSector) + g.bootLabelOffset, field.data(), field.size());
    }
    return dos::Result::Ok;
}

}  // namespace plat::fat
