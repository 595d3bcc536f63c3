#include "platform/media/fat_dir.h"

#include <algorithm>

#include "platform/base/cp437.h"
#include "platform/base/cp437_names.h"
#include "platform/media/vfat_name.h"

namespace plat::fat {
namespace {

// DOS allows 65536 entries in a directory; a longer chain is damage (100).
constexpr std::uint64_t kMaxDirBytes = 65536 * kEntryBytes;

constexpr std::uint8_t kAttrLongName = 0x0F;

bool HasEndMark(const std::uint8_t* p, std::size_t n) {
    for (std::size_t at = 0; at + kEntryBytes <= n; at += kEntryBytes) {
        if (p[at] == 0) return true;
    }
    return false;
}

}  // namespace

// The order of the tests matters. The first byte decides before the attribute, as an unused slot
// can hold any attribute, and long names go before labels because 0Fh includes the label bit 08h.
SlotKind ClassifySlot(const std::uint8_t* slot) {
    if (slot[0] == 0x00) return SlotKind::End;
    if (slot[0] == 0xE5) return SlotKind::Free;
    std::uint8_t attr = slot[11];
    if ((attr & 0x3F) == kAttrLongName) return SlotKind::LongName;
    if (attr & dos::attr::VolumeId) return SlotKind::Label;
    return SlotKind::Entry;
}

char NameByte(std::uint8_t b) { return (b == '\r' || b == '\n' || b == 0x1A) ? '_' : static_cast<char>(b); }

namespace {

// The first sector a failed read of n bytes at offset could not read: for one past
// the image's end, the first sector that is not wholly in it.
std::uint64_t FailedSector(const ImageIo& io, const Geometry& g, dos::Result r, std::uint64_t offset) {
    const std::uint64_t at = r == dos::Result::ReadFault ? std::max(offset, io.Size()) : offset;
    return at / g.bytesPerSector;
}

}  // namespace

dos::Result ReadDirBytes(ImageIo& io, const FatVolume& vol, std::uint32_t cluster, DirBytes& out) {
    const Geometry& g = vol.geometry();
    out = DirBytes{};
    if (cluster == kRootCluster && g.fatBits != 32) {
        // The root region, a sector at a time as DOS reads it: up to the end mark,
        // and what lies before a sector that cannot be read is sound.
        const std::uint64_t rootBytes = std::uint64_t{g.rootEntries} * kEntryBytes;
        out.chunkBytes = rootBytes;
        out.chunkOffsets.push_back(g.RootOffset());
        for (std::uint64_t at = 0; at < rootBytes; at += g.bytesPerSector) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(g.bytesPerSector, rootBytes - at));
            std::size_t have = out.bytes.size();
            out.bytes.resize(have + n);
            if (dos::Result r = io.ReadAt(g.RootOffset() + at, out.bytes.data() + have, n); Failed(r)) {
                out.bytes.resize(have);
                out.failedSector = FailedSector(io, g, r, g.RootOffset() + at);
                return r;
            }
            if (HasEndMark(out.bytes.data() + have, n)) return dos::Result::Ok;
        }
        return dos::Result::Ok;
    }
    if (cluster == kRootCluster) cluster = g.rootCluster;

    // The chain is followed only as far as the end mark, as DOS reads it: damage
    // after the last cluster in use does not matter.
    std::vector<std::uint32_t> chain;
    auto limit = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, kMaxDirBytes / g.ClusterBytes()));
    dos::Result chainResult = vol.Chain(cluster, 0, chain, limit);
    out.chunkBytes = g.ClusterBytes();
    for (std::uint32_t c : chain) {
        std::size_t at = out.bytes.size();
        out.bytes.resize(at + static_cast<std::size_t>(out.chunkBytes));
        if (dos::Result r =
                io.ReadAt(g.ClusterOffset(c), out.bytes.data() + at, static_cast<std::size_t>(out.chunkBytes));
            Failed(r)) {
            out.bytes.resize(at);
            out.failedSector = FailedSector(io, g, r, g.ClusterOffset(c));
            return r;
        }
        out.chunkOffsets.push_back(g.ClusterOffset(c));
        if (HasEndMark(out.bytes.data() + at, static_cast<std::size_t>(out.chunkBytes))) return dos::Result::Ok;
    }
    return chainResult;
}

namespace {

FatEntry DecodeEntry(const std::uint8_t* slot, bool fat32) {
    // Cuts trailing blanks only; a blank inside the name stays.
    auto part = [](const std::uint8_t* p, std::size_t n) {
        while (n > 0 && p[n - 1] == ' ') --n;
        std::string s(n, ' ');
        for (std::size_t i = 0; i < n; ++i) s[i] = NameByte(p[i]);
        return s;
    };
    std::string base = part(slot, 8);
    std::string ext = part(slot + 8, 3);

    FatEntry e;
    Str12 name(base);
    // Undone only here, after the slot was classified, since a raw E5h would have marked it as
    // deleted.
    if (!name.empty() && name.byte(0) == 0x05) name[0] = static_cast<char>(0xE5);
    // No dot without an extension: "README" stays as it is, while "COMMAND" and "COM" give
    // "COMMAND.COM".
    if (!ext.empty()) {
        name += '.';
        name += ext;
    }
    e.entry.name = name;
    e.entry.attr = slot[11];
    e.entry.time = static_cast<std::uint16_t>(Le16(slot + 22));
    e.entry.date = static_cast<std::uint16_t>(Le16(slot + 24));
    e.entry.size = Le32(slot + 28);
    e.firstCluster = Le16(slot + 26) | (fat32 ? Le16(slot + 20) << 16 : 0);
    return e;
}

// Windows keeps a name in lower case without long-name entries when its base or its
// extension is all lower case: flags in byte 12 (08h the base, 10h the extension).
std::string CasedShortName(const std::uint8_t* slot, std::string_view name) {
    constexpr std::uint8_t kLowerBase = 0x08, kLowerExt = 0x10;
    const std::uint8_t flags = slot[12];
    if ((flags & (kLowerBase | kLowerExt)) == 0) return {};
    std::string cased(name);
    const std::size_t dot = cased.find('.');
    for (std::size_t i = 0; i < cased.size(); ++i) {
        const bool inExt = dot != std::string::npos && i > dot;
        if ((inExt ? flags & kLowerExt : flags & kLowerBase) != 0 && cased[i] >= 'A' && cased[i] <= 'Z')
            cased[i] = static_cast<char>(cased[i] + 32);
    }
    return Cp437ToUtf8(cased);  // long names are UTF-8
}

}  // namespace

dos::Result ListDir(ImageIo& io, const FatVolume& vol, std::uint32_t cluster, std::vector<FatEntry>& out,
                    std::optional<std::uint64_t>* failedSector) {
    out.clear();
    DirBytes dir;
    dos::Result result = ReadDirBytes(io, vol, cluster, dir);
    if (failedSector != nullptr) *failedSector = dir.failedSector;
    bool fat32 = vol.geometry().fatBits == 32;
    LongNameParts longName;
    for (std::size_t i = 0; i < dir.SlotCount(); ++i) {
        SlotKind kind = ClassifySlot(dir.Slot(i));
        if (kind == SlotKind::End) break;
        if (kind == SlotKind::LongName) {
            longName.Add(dir.Slot(i));
            continue;
        }
        std::string name = longName.TakeFor(dir.Slot(i));
        if (kind != SlotKind::Entry) continue;
        out.push_back(DecodeEntry(dir.Slot(i), fat32));
        if (name.empty()) name = CasedShortName(dir.Slot(i), out.back().entry.name.view());
        out.back().entry.longName = std::move(name);
    }
    return result;
}

dos::Result FindEntry(ImageIo& io, const FatVolume& vol, std::uint32_t cluster, std::string_view name,
                      FatEntry& found) {
    std::vector<FatEntry> entries;
    dos::Result listed = ListDir(io, vol, cluster, entries);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const FatEntry& e) { return names::SameShortName(e.entry.name.view(), name); });
    if (it == entries.end()) return Failed(listed) ? listed : dos::Result::FileNotFound;
    found = *it;
    return dos::Result::Ok;
}

dos::Result ResolveDir(ImageIo& io, const FatVolume& vol, const DirPath& path, std::uint32_t& cluster) {
    std::uint32_t at = kRootCluster;
    for (const Str12& part : path) {
        FatEntry e;
        dos::Result r = FindEntry(io, vol, at, part.view(), e);
        if (r == dos::Result::FileNotFound) return dos::Result::PathNotFound;
        if (Failed(r)) return r;
        if (!(e.entry.attr & dos::attr::Directory)) return dos::Result::PathNotFound;
        if (e.firstCluster == 0) {
            // Only ".." may point at the root this way.
            if (e.entry.name.view() != "..") return dos::Result::ReadError;
            at = kRootCluster;
            continue;
        }
        if (!vol.IsCluster(e.firstCluster)) return dos::Result::SectorNotFound;
        at = e.firstCluster;
    }
    cluster = at;
    return dos::Result::Ok;
}

}  // namespace plat::fat
