/*
 * Opens a CD-ROM image and lists its directories, turning the records on the disc into entries
 * with DOS names. Load has to succeed first: it scans the volume descriptors, keeps the block size
 * and the roots of the primary and Joliet trees, and has FindSusp look for Rock Ridge. A caller
 * then passes a root, or a directory entry from an earlier listing, to ListDir or ListJolietDir.
 * Both go through List, which reads the directory whole, decodes it sector by sector and joins the
 * pieces of a file in several extents.
 */
#include "platform/media/iso_volume.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_set>

#include "platform/base/cp437.h"
#include "platform/base/cp437_names.h"
#include "platform/base/dos_datetime.h"
#include "platform/base/short_names.h"
#include "platform/dos_api/dos.h"
#include "platform/media/fat_image.h"
#include "platform/media/iso_rock_ridge.h"

namespace plat::iso {
namespace {

using fat::Le16;
using fat::Le32;

// Volume descriptors (see the diagram in iso_volume.h).
constexpr std::uint64_t kFirstDescriptor = 16 * kSectorBytes;
// Ends the scan on a disc without a terminator: at most 64 sectors, 128 KB, are tried.
constexpr int kMaxDescriptors = 64;
constexpr std::uint8_t kPrimary = 1, kSupplementary = 2, kTerminator = 255;
constexpr std::size_t kType = 0, kStandardId = 1, kVersion = 6, kEscapes = 88;
constexpr std::size_t kVolumeId = 40, kVolumeIdBytes = 32, kSpaceSize = 80, kBlockSize = 128;
constexpr std::size_t kRootRecord = 156;

// Directory records.
constexpr std::size_t kLength = 0, kExtAttrLength = 1, kFirstBlock = 2, kDataLength = 10;
constexpr std::size_t kDate = 18, kFlags = 25, kUnitSize = 26, kNameLength = 32, kName = 33;
constexpr std::size_t kMinRecord = kName + 1;
constexpr std::uint8_t kHiddenFlag = 0x01, kDirectoryFlag = 0x02, kAssociatedFlag = 0x04;
constexpr std::uint8_t kMoreExtentsFlag = 0x80;

// Larger directories are damage: DOS could not have listed them.
constexpr std::uint64_t kMaxDirBytes = 16ull << 20;

bool HasStandardId(const std::uint8_t* d) { return std::memcmp(d + kStandardId, "CD001", 5) == 0 && d[kVersion] == 1; }

bool IsJoliet(const std::uint8_t* d) {
    const std::uint8_t* e = d + kEscapes;
    return d[kType] == kSupplementary && e[0] == '%' && e[1] == '/' && (e[2] == '@' || e[2] == 'C' || e[2] == 'E');
}

// name points into the buffer the record was decoded from, so a Record must not outlive that
// buffer.
struct Record {
    std::string_view name;  // as recorded
    std::uint8_t flags = 0;
    bool interleaved = false;
    Extent extent;
    std::uint16_t date = 0, time = 0;
};

// Decodes the record at p, of which avail bytes are left in its sector; false when
// it is damaged.
bool DecodeRecord(const std::uint8_t* p, std::size_t avail, std::uint32_t blockBytes, Record& r) {
    std::size_t len = p[kLength];
    if (len < kMinRecord || len > avail) return false;
    std::size_t nameLen = p[kNameLength];
    if (nameLen == 0 || kName + nameLen > len) return false;
    r.name = std::string_view(reinterpret_cast<const char*>(p + kName), nameLen);
    r.flags = p[kFlags];
    r.interleaved = p[kUnitSize] != 0;
    // The extended attribute record lies ahead of the data and is stepped over: first block 20
    // with 1 such block and 2048-byte blocks gives 21 * 2048 = 43008. The sum is taken in 64 bits
    // so that it cannot wrap.
    std::uint64_t block = std::uint64_t{Le32(p + kFirstBlock)} + p[kExtAttrLength];
    r.extent.offset = block * blockBytes;
    r.extent.bytes = Le32(p + kDataLength);
    const std::uint8_t* d = p + kDate;  // years since 1900, month, day, hour, minute, second
    DosDateTime(1900 + d[0], d[1], d[2], d[3], d[4], d[5], r.date, r.time);
    return true;
}

// A Joliet name (UCS-2, big-endian) in UTF-8, without its ";1". A pair of surrogates
// is taken as one character, half a pair as U+FFFD.
std::string JolietName(std::string_view ucs2) {
    std::string name;
    auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(ucs2[i]) << 8 |
                                     static_cast<unsigned char>(ucs2[i + 1]));
    };
    for (std::size_t i = 0; i + 1 < ucs2.size(); i += 2) {
        char32_t c = unit(i);
        if (c == ';') break;
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < ucs2.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            // D83D DE00 gives 10000h + (3Dh << 10) + 200h = 1F600h. The extra step of i passes
            // over the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(c, name);
    }
    return name;
}

// A recorded name without its ";1" and trailing dot.
std::string_view VersionLess(std::string_view isoName) {
    // Without a ";" rfind gives npos and substr keeps the whole name. The version goes first, as
    // it hides the dot: "README.;1" becomes "README.", then "README".
    std::string_view n = isoName.substr(0, isoName.rfind(';'));
    while (!n.empty() && n.back() == '.') n.remove_suffix(1);
    return n;
}

IsoEntry MakeEntry(const Record& r, Str12 name) {
    IsoEntry e;
    e.entry.name = name;
    bool dir = (r.flags & kDirectoryFlag) != 0;
    // A disc is read-only, and DOS showed its files so.
    e.entry.attr = dir ? dos::attr::Directory : dos::attr::ReadOnly;
    if (r.flags & kHiddenFlag) e.entry.attr |= dos::attr::Hidden;
    e.entry.date = r.date;
    e.entry.time = r.time;
    // A directory shows size 0; its length in bytes stays in the extent, where List takes it from.
    e.entry.size = dir ? 0 : r.extent.bytes;
    e.extents.push_back(r.extent);
    e.interleaved = r.interleaved;
    return e;
}

// Names that shrink to the same 8.3 name ("DATA.SET1.TXT" and "DATA.SET2" both give
// DATA.SET): the later ones get aliases, so that each can be found.
void GiveAliases(std::vector<IsoEntry>& entries) {
    std::unordered_set<std::string> taken;
    for (IsoEntry& e : entries) {
        if (e.entry.name == "." || e.entry.name == "..") continue;
        if (!taken.insert(names::DosUpper(e.entry.name.view())).second) {
            // The alias is made from the uncut name, so recorded must be filled in before this
            // runs.
            e.entry.name = names::NextAlias(e.recorded, taken);
        }
    }
}

}  // namespace

Str12 DosName(std::string_view isoName) {
    std::string_view n = VersionLess(isoName);
    std::size_t dot = n.find('.');
    std::string_view base = n.substr(0, std::min<std::size_t>(dot, 8));
    std::string name(base);
    if (dot != std::string_view::npos) {
        name += '.';
        name += n.substr(dot + 1, 3);
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // The separator stands at min(dot, 8) in the shortened name; a further dot can only come
        // from the extension and becomes "_": "A.B.C" gives "A.B_C".
        if (c < 0x20 || c == 0x7F || (c == '.' && i != std::min<std::size_t>(dot, 8))) name[i] = '_';
    }
    return Str12(name);
}

// Looks at the identifier and version of the first descriptor but not at its type; Load is what
// insists on a primary one.
bool IsIsoImage(fat::ImageIo& io) {
    std::array<std::uint8_t, 8> d{};
    return io.Size() >= kFirstDescriptor + kSectorBytes && !Failed(io.ReadAt(kFirstDescriptor, d.data(), d.size())) &&
           HasStandardId(d.data());
}

dos::Result IsoVolume::Load(fat::ImageIo& io) {
    std::array<std::uint8_t, kSectorBytes> d{};
    int primaryAt = -1;
    std::array<std::uint8_t, kSectorBytes> primary{};
    for (int i = 0; i < kMaxDescriptors; ++i) {
        std::uint64_t at = kFirstDescriptor + static_cast<std::uint64_t>(i) * kSectorBytes;
        // A failure at the first descriptor means no ISO disc; at a later one, with no primary
        // yet, the read error itself is returned.
        dos::Result r = io.ReadAt(at, d.data(), d.size());
        // Past the primary one, a descriptor that cannot be read only costs the Joliet names.
        if (Failed(r) && primaryAt < 0) return i == 0 ? dos::Result::UnknownMedia : r;
        if (Failed(r) || !HasStandardId(d.data()) || d[kType] == kTerminator) break;
        if (d[kType] == kPrimary && primaryAt < 0) {
            primary = d;
            primaryAt = i;
        } else if (primaryAt >= 0 && !joliet_ && IsJoliet(d.data())) {
            const std::uint32_t blockBytes = Le16(d.data() + kBlockSize);
            Record root;
            // List decodes both trees with the one blockBytes_, so a Joliet tree with another
            // block size is passed over. A rejected descriptor leaves joliet_ false, and a later
            // one may still serve.
            joliet_ = blockBytes == Le16(primary.data() + kBlockSize) &&
                      DecodeRecord(d.data() + kRootRecord, kSectorBytes - kRootRecord, blockBytes, root) &&
                      (root.flags & kDirectoryFlag) != 0;
            if (joliet_) jolietRoot_ = MakeEntry(root, Str12());
        }
    }
    if (primaryAt < 0) return dos::Result::UnknownMedia;
    blockBytes_ = Le16(primary.data() + kBlockSize);
    if (blockBytes_ != 512 && blockBytes_ != 1024 && blockBytes_ != 2048) return dos::Result::UnknownMedia;
    blocks_ = Le32(primary.data() + kSpaceSize);
    std::memcpy(volumeId_, primary.data() + kVolumeId, kVolumeIdBytes);

    Record root;
    if (!DecodeRecord(primary.data() + kRootRecord, kSectorBytes - kRootRecord, blockBytes_, root) ||
        !(root.flags & kDirectoryFlag)) {
        return dos::Result::UnknownMedia;
    }
    root_ = MakeEntry(root, Str12());
    // Reads through root_, so it comes after that is set; finding nothing does not fail the load.
    FindSusp(io);
    return dos::Result::Ok;
}

void IsoVolume::FindSusp(fat::ImageIo& io) {
    // A record's length is one byte, so 256 bytes hold the whole of any record.
    std::array<std::uint8_t, 256> dot{};
    const Extent& ext = root_.extents.front();
    if (ext.offset >= io.Size() || io.Size() - ext.offset < dot.size() ||
        Failed(io.ReadAt(ext.offset, dot.data(), dot.size())))
        return;
    std::size_t len = dot[kLength], nameLen = dot[kNameLength];
    // After a name of even length a pad byte brings the next field to an even offset: 33 + 1 = 34
    // for the one-byte name of ".", 33 + 12 + 1 = 46 for 12 characters.
    std::size_t area = kName + nameLen + (nameLen % 2 == 0 ? 1 : 0);
    if (len < kMinRecord || area > len) return;
    suspSkip_ = SuspSkip(dot.data() + area, len - area);
}

void IsoVolume::Label(Str11& label, bool& found) const {
    char text[11];
    for (std::size_t i = 0; i < sizeof text; ++i) {
        auto c = static_cast<unsigned char>(volumeId_[i]);
        text[i] = c < 0x20 || c == 0x7F ? (c == 0 ? ' ' : '_') : static_cast<char>(c);
    }
    std::string_view all(volumeId_, kVolumeIdBytes);
    // Looks at all 32 bytes, not just the 11 of the label. The length 2 is spelled out because the
    // set itself holds a NUL, at which a plain literal would end.
    found = all.find_first_not_of(std::string_view(" \0", 2)) != std::string_view::npos;
    label = std::string_view(text, sizeof text);
}

dos::Result IsoVolume::ListDir(fat::ImageIo& io, const IsoEntry& dir, bool isRoot, std::vector<IsoEntry>& out) const {
    return List(io, dir, isRoot, Tree::Primary, out);
}

// Passing isRoot as true for every directory is what leaves out "." and "..".
dos::Result IsoVolume::ListJolietDir(fat::ImageIo& io, const IsoEntry& dir, std::vector<IsoEntry>& out) const {
    return List(io, dir, true, Tree::Joliet, out);
}

dos::Result IsoVolume::List(fat::ImageIo& io, const IsoEntry& dir, bool isRoot, Tree tree,
                            std::vector<IsoEntry>& out) const {
    out.clear();
    if (dir.extents.empty()) return dos::Result::ReadError;
    const Extent& ext = dir.extents.front();
    if (ext.bytes > kMaxDirBytes) return dos::Result::ReadError;
    // Whole sectors, as far as the image holds them.
    std::uint64_t want = (ext.bytes + kSectorBytes - 1) / kSectorBytes * kSectorBytes;
    std::uint64_t have = io.Size() > ext.offset ? io.Size() - ext.offset : 0;
    // With 3000 bytes recorded want is 4096; if the image has 2500 left, n is 2048, and the
    // shortfall is reported after the records in hand are listed.
    std::uint64_t n = std::min(want, have) / kSectorBytes * kSectorBytes;
    std::vector<std::uint8_t> b(static_cast<std::size_t>(n));
    if (dos::Result r = io.ReadAt(ext.offset, b.data(), b.size()); Failed(r)) return r;

    bool continues = false;  // the last entry goes on in the next record
    std::string_view lastName;
    bool damaged = false;
    for (std::size_t sector = 0; sector < b.size(); sector += kSectorBytes) {
        // The last sector is parsed up to the recorded length only: for 3000 bytes the second one
        // ends at 3000, not 4096.
        std::size_t end = std::min<std::size_t>(sector + kSectorBytes, static_cast<std::size_t>(ext.bytes));
        std::size_t at = sector;
        while (at < end && b[at] != 0) {
            Record r;
            // No record crosses a sector: a damaged one costs the rest of its sector only.
            if (!DecodeRecord(b.data() + at, end - at, blockBytes_, r)) {
                damaged = true;
                continues = false;
                break;
            }
            const std::uint8_t* record = b.data() + at;
            // Moved on before the branches, so that the continue below cannot meet the same record
            // again; record keeps its start for the Rock Ridge area.
            at += b[at];
            // A further extent of the same file: pieces of 1000000 and 500 bytes become one entry
            // of 1000500 with two extents.
            if (continues && r.name == lastName && !out.empty()) {
                out.back().extents.push_back(r.extent);
                out.back().entry.size += r.extent.bytes;
            } else if (r.name.size() == 1 && (r.name[0] == 0 || r.name[0] == 1)) {
                if (!isRoot) out.push_back(MakeEntry(r, r.name[0] == 0 ? "." : ".."));
            } else if (r.flags & kAssociatedFlag) {
                continue;  // not shown: continuations of it are not either
            } else if (tree == Tree::Joliet) {
                out.push_back(MakeEntry(r, Str12()));
                out.back().entry.longName = JolietName(r.name);
            } else {
                out.push_back(MakeEntry(r, DosName(r.name)));
                out.back().recorded = std::string(VersionLess(r.name));
                if (suspSkip_) {
                    std::size_t area = kName + r.name.size() + (r.name.size() % 2 == 0 ? 1 : 0) + *suspSkip_;
                    std::size_t len = record[kLength];
                    if (area < len)
                        out.back().entry.longName = RockRidgeName(io, blockBytes_, record + area, len - area);
                }
            }
            continues = (r.flags & kMoreExtentsFlag) != 0;
            lastName = r.name;
        }
    }
    // Left out for the Joliet tree: its entries have empty DOS names, which would all collide.
    if (tree == Tree::Primary) GiveAliases(out);
    if (n < want) return dos::Result::ReadFault;
    return damaged ? dos::Result::ReadError : dos::Result::Ok;
}

}  // namespace plat::iso
