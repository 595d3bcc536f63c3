/*
 * Reads and writes the volume label of a FAT image, which lives as a special entry in the root
 * directory. Both directions load the root into a DirBytes and let ClassifySlot pick out the slot;
 * the writer then turns the slot index into an image offset and patches just those bytes. A label
 * is renamed in place or put into the first unused slot, and copied to the boot sector if that has
 * a label field. The FatVolume passed in must already be loaded, since its geometry guides both.
 */
#include "platform/fat_label.h"

#include <array>
#include <cstring>
#include <optional>

#include "platform/dos.h"
#include "platform/fat_dir.h"

namespace plat::fat {
namespace {

// Pads with spaces and cuts at 11 bytes: "BACK" becomes BACK and seven spaces.
std::array<std::uint8_t, 11> LabelField(std::string_view label11) {
    std::array<std::uint8_t, 11> f;
    f.fill(' ');
    for (std::size_t i = 0; i < f.size() && i < label11.size(); ++i) f[i] = static_cast<std::uint8_t>(label11[i]);
    return f;
}

// Stops at the end mark, because slots after it may hold stale bytes that look like a label.
std::optional<std::size_t> FindLabelSlot(const DirBytes& root) {
    for (std::size_t i = 0; i < root.SlotCount(); ++i) {
        SlotKind kind = ClassifySlot(root.Slot(i));
        if (kind == SlotKind::End) break;
        if (kind == SlotKind::Label) return i;
    }
    return std::nullopt;
}

// The end mark counts as free too; no result means every root slot is taken.
std::optional<std::size_t> FindFreeSlot(const DirBytes& root) {
    for (std::size_t i = 0; i < root.SlotCount(); ++i) {
        SlotKind kind = ClassifySlot(root.Slot(i));
        if (kind == SlotKind::End || kind == SlotKind::Free) return i;
    }
    return std::nullopt;
}

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

int ReadLabel(ImageIo& io, const FatVolume& vol, Str11& label, bool& found) {
    found = false;
    DirBytes root;
    if (int r = ReadDirBytes(io, vol, kRootCluster, root)) return r;
    std::optional<std::size_t> slot = FindLabelSlot(root);
    if (!slot) return 0;
    const std::uint8_t* p = root.Slot(*slot);
    char text[11];
    std::memcpy(text, p, sizeof text);
    // A first byte of 0xE5 marks a deleted entry, so a real 0xE5 is stored as 0x05 and turned back
    // here.
    if (static_cast<std::uint8_t>(text[0]) == 0x05) text[0] = static_cast<char>(0xE5);
    label = std::string_view(text, sizeof text);
    found = true;
    return 0;
}

int WriteLabel(ImageIo& io, const FatVolume& vol, std::string_view label11, std::uint16_t date,
               std::uint16_t time) {
    std::array<std::uint8_t, 11> field = LabelField(label11);
    // Only the directory copy gets the 0x05 escape; the boot sector later receives the plain
    // field.
    std::array<std::uint8_t, 11> stored = field;
    if (stored[0] == 0x00) return dos::err::AccessDenied;  // would read as the end mark
    if (stored[0] == 0xE5) stored[0] = 0x05;               // would read as a deleted entry

    DirBytes root;
    if (int r = ReadDirBytes(io, vol, kRootCluster, root)) return r;

    if (std::optional<std::size_t> slot = FindLabelSlot(root)) {
        // Writes the 11 name bytes alone, so a rename keeps the entry's old date and time.
        if (int r = io.WriteAt(root.SlotOffset(*slot), stored.data(), stored.size())) return r;
    } else {
        std::optional<std::size_t> free = FindFreeSlot(root);
        if (!free) return dos::err::AccessDenied;  // the root directory is full
        bool wasEnd = ClassifySlot(root.Slot(*free)) == SlotKind::End;
        std::array<std::uint8_t, kEntryBytes> entry{};
        std::memcpy(entry.data(), stored.data(), stored.size());
        entry[11] = dos::attr::VolumeId;
        Put16(entry.data() + 22, time);
        Put16(entry.data() + 24, date);
        if (int r = io.WriteAt(root.SlotOffset(*free), entry.data(), entry.size())) return r;
        // Taking the end mark's slot: what follows must still read as the end.
        if (wasEnd && *free + 1 < root.SlotCount() && root.Slot(*free + 1)[0] != 0) {
            const std::uint8_t end = 0;
            if (int r = io.WriteAt(root.SlotOffset(*free + 1), &end, 1)) return r;
        }
    }

    // Without the extended signature, these bytes are not a label field and must stay untouched.
    if (vol.geometry().extendedBoot) {
        if (int r = io.WriteAt(kBootLabelOffset, field.data(), field.size())) return r;
    }
    return 0;
}

}  // namespace plat::fat
