/*
 * Presents the directory tree of an ISO volume as a drive that refuses writes. A path is walked
 * from the root by ResolveDir, one listing at a time; FindInDir then looks up the last name, and
 * Open turns the entry found into an IsoFile over the shared image. Listings come from ListOf,
 * which keeps them by directory offset, together with the result of reading them.
 */
#include "platform/media/iso_drive.h"

#include <algorithm>

#include "platform/base/cp437_names.h"
#include "platform/media/image_file.h"

namespace plat {
namespace {

// Listings kept at most, in entries; past it they are read again.
constexpr std::size_t kMaxKeptEntries = 200000;

// A file of the disc: its extents one after the other.
class IsoFile final : public ImageFile {
public:
    IsoFile(std::shared_ptr<fat::ImageIo> io, std::vector<iso::Extent> extents, std::uint64_t size)
        : ImageFile(std::move(io), size), extents_(std::move(extents)) {}

private:
    // Gives the image offset for pos and the bytes left in its extent, so a read across extents
    // takes one call for each. With extents of 4096 and 2048 bytes, pos 5000 lies 904 bytes into
    // the second, with 1144 left. False means pos is past the last extent.
    bool Piece(std::uint64_t pos, std::uint64_t& offset, std::uint64_t& bytes) const override {
        std::uint64_t start = 0;
        for (const iso::Extent& x : extents_) {
            if (pos < start + x.bytes) {
                offset = x.offset + (pos - start);
                bytes = start + x.bytes - pos;
                return true;
            }
            start += x.bytes;
        }
        return false;
    }

    std::vector<iso::Extent> extents_;
};

}  // namespace

// The reference holds until a later call empties the map; adding a listing moves no other. Callers
// copy what they need before they call again.
const IsoDrive::Listing& IsoDrive::ListOf(const iso::IsoEntry& dir, bool isRoot) {
    std::uint64_t key = dir.extents.empty() ? 0 : dir.extents.front().offset;
    auto it = listings_.find(key);
    if (it != listings_.end()) return it->second;
    // Checked before the new listing is added, so the total can pass the limit by one listing: at
    // 199990 entries a directory of 500 is still kept, and the next one not yet kept empties the
    // map.
    if (listedEntries_ > kMaxKeptEntries) {
        listings_.clear();
        listedEntries_ = 0;
    }
    Listing l;
    l.result = vol_.ListDir(*io_, dir, isRoot, l.entries);
    // A disc with Rock Ridge names gives one to every record; its Joliet tree is not read.
    if (!vol_.RockRidge()) joliet_.Name(*io_, dir, l.entries);
    // Must come after the Joliet step, which passes over files that already have a long name.
    for (iso::IsoEntry& e : l.entries)
        if (e.entry.longName.empty() && e.entry.name != "." && e.entry.name != "..") e.entry.longName = e.recorded;
    listedEntries_ += l.entries.size();
    return listings_.emplace(key, std::move(l)).first->second;
}

// Walking down from the root also serves the Joliet names: a directory's Joliet counterpart is
// noted while its parent is being listed. An empty path gives the root, and out is set only on
// success.
dos::Result IsoDrive::ResolveDir(const DirPath& dir, iso::IsoEntry& out) {
    iso::IsoEntry at = vol_.Root();
    bool isRoot = true;
    for (const Str12& part : dir) {
        const Listing& l = ListOf(at, isRoot);
        auto it = std::find_if(l.entries.begin(), l.entries.end(), [&](const iso::IsoEntry& e) {
            return names::SameShortName(e.entry.name.view(), part.view());
        });
        // After a failed read the name may lie in the part not read, so the fault is reported
        // instead of a missing path. A name that was found is used despite the fault.
        if (it == l.entries.end()) return Failed(l.result) ? l.result : dos::Result::PathNotFound;
        if (!(it->entry.attr & dos::attr::Directory) || it->entry.name == "." || it->entry.name == "..") {
            return dos::Result::PathNotFound;
        }
        at = *it;
        isRoot = false;
    }
    out = std::move(at);
    return dos::Result::Ok;
}

dos::Result IsoDrive::FindInDir(const DirPath& dir, std::string_view name, iso::IsoEntry& out) {
    iso::IsoEntry d;
    if (dos::Result r = ResolveDir(dir, d); Failed(r)) return r;
    const Listing& l = ListOf(d, dir.empty());
    auto it = std::find_if(l.entries.begin(), l.entries.end(),
                           [&](const iso::IsoEntry& e) { return names::SameShortName(e.entry.name.view(), name); });
    if (it == l.entries.end()) return Failed(l.result) ? l.result : dos::Result::FileNotFound;
    out = *it;
    return dos::Result::Ok;
}

dos::Result IsoDrive::Lookup(const DirPath& dir, std::string_view name, DirEntry& found) {
    iso::IsoEntry e;
    if (dos::Result r = FindInDir(dir, name, e); Failed(r)) return r;
    found = e.entry;
    return dos::Result::Ok;
}

// Reads the listings of the parents but not that of dir itself, so a directory whose own records
// cannot be read can still be entered.
bool IsoDrive::CanEnter(const DirPath& dir) {
    iso::IsoEntry e;
    return !Failed(ResolveDir(dir, e));
}

std::optional<dos::DirIdentity> IsoDrive::Identity(const DirPath& dir) {
    iso::IsoEntry d;
    if (Failed(ResolveDir(dir, d))) return std::nullopt;
    // The same offset as the key in ListOf, so two paths to one directory extent have the same
    // identity.
    return dos::DirIdentity{0, d.extents.empty() ? 0 : d.extents.front().offset};
}

dos::Result IsoDrive::List(const DirPath& dir, std::vector<DirEntry>& out, std::optional<std::uint64_t>* failedSector) {
    if (failedSector != nullptr) failedSector->reset();
    out.clear();
    iso::IsoEntry d;
    if (dos::Result r = ResolveDir(dir, d); Failed(r)) return r;
    const Listing& l = ListOf(d, dir.empty());
    out.reserve(l.entries.size());
    for (const iso::IsoEntry& e : l.entries) out.push_back(e.entry);
    // The entries are handed over even when this is a fault, so the caller can show what was read.
    return l.result;
}

dos::Result IsoDrive::Open(const DirPath& dir, std::string_view name, dos::FileMode mode,
                           std::unique_ptr<FileHandle>& out) {
    iso::IsoEntry e;
    if (dos::Result r = FindInDir(dir, name, e); Failed(r)) return r;
    if (e.entry.attr & dos::attr::Directory) return dos::Result::AccessDenied;
    if (mode == dos::FileMode::ReadWrite) return dos::Result::AccessDenied;  // the read-only attribute
    if (mode != dos::FileMode::Read) return dos::Result::WriteProtected;
    // IsoFile treats each extent as one unbroken run of file bytes, which does not hold for
    // interleaved data.
    if (e.interleaved) return dos::Result::ReadError;
    // e is a copy, so moving its extents out leaves the kept listing whole.
    out = std::make_unique<IsoFile>(io_, std::move(e.extents), e.entry.size);
    return dos::Result::Ok;
}

dos::Result IsoDrive::Create(const DirPath& dir, std::string_view name, std::unique_ptr<FileHandle>& out) {
    (void)name;
    (void)out;
    iso::IsoEntry d;
    // A path that does not resolve is reported ahead of the write protection.
    if (dos::Result r = ResolveDir(dir, d); Failed(r)) return r;
    return dos::Result::WriteProtected;
}

dos::Result IsoDrive::DiskFree(dos::DiskFreeInfo& info) {
    // One block counts as one cluster, so the total below is simply the number of blocks.
    info.sectorsPerCluster = 1;
    info.bytesPerSector = vol_.BlockBytes();
    info.freeClusters = 0;
    info.totalClusters = vol_.Blocks();
    return dos::Result::Ok;
}

dos::Result IsoDrive::GetLabel(Str11& label, bool& found) {
    vol_.Label(label, found);
    return dos::Result::Ok;
}

dos::Result IsoDrive::SetLabel(std::string_view label11) {
    (void)label11;
    return dos::Result::WriteProtected;
}

dos::Result OpenIsoMedium(std::shared_ptr<fat::ImageIo> io, std::unique_ptr<Drive>& out) {
    iso::IsoVolume vol;
    if (dos::Result r = vol.Load(*io); Failed(r)) return r;
    out = std::make_unique<IsoDrive>(std::move(io), std::move(vol));
    return dos::Result::Ok;
}

}  // namespace plat
