// One volume's read into the images and archives inside it: which members are entered,
// how deep, and what is said once the volume is read. An entered image is scanned by
// the directory scan (handed in by the reader) through the root of its medium;
// an entered archive is listed as one on the volume would be. Either way its nodes go
// directly under the volume, with the path of the member below the volume's root.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive_kind.h"
#include "archive/entered_name.h"
#include "catalog/skipped_paths.h"
#include "platform/base/nest_limits.h"
#include "platform/base/pstring.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/media/member_buffer.h"

struct CatalogNode;
class Progress;

namespace arch {

class MemberData;

class Nest {
public:
    // Scans the medium whose root is root into the volume, under path (longPath: the
    // long path of the image, which its entries' long paths go through); false when
    // damage kept a directory from being read to its end.
    using ScanImage = std::function<bool(const plat::dos::Dir& root, const Str80& path, std::string_view longPath)>;

    Nest(CatalogNode* volume, const plat::NestLimits& limits, ScanImage scan)
        : volume_(volume), limits_(limits), scan_(std::move(scan)) {}

    // Whether one more level may be entered from where the read is now.
    bool MayEnter() const { return level_ < limits_.depth; }
    const plat::NestLimits& Limits() const { return limits_; }
    CatalogNode* Volume() const { return volume_; }
    bool Scan(const plat::dos::Dir& root, const Str80& path, std::string_view longPath) {
        return scan_(root, path, longPath);
    }

    // One level deeper while it lives.
    class Level {
    public:
        explicit Level(Nest& nest) : nest_(nest) { ++nest_.level_; }
        ~Level() { --nest_.level_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Nest& nest_;
    };

    // Members listed but not entered, by their paths below the volume's root.
    SkippedPaths tooDeep;
    SkippedPaths tooLarge;
    SkippedPaths damaged;      // archives and images read only in part (and marked so)
    SkippedPaths overlapping;  // ZIP members whose data lies in one entered before

    // The notices of the volume's members that were not entered or were damaged.
    void SendNotices(Progress& progress) const;

private:
    CatalogNode* volume_;
    plat::NestLimits limits_;
    ScanImage scan_;
    int level_ = 0;
};

// The member entry of an archive of kind of whose own path is archivePath, with its
// data: entered when its name says so and the bounds let it in; otherwise it stays a
// plain entry. Data that breaks off gives the entry the kind's damage note. longPath:
// the member's long path (the entry is not yet linked to its archive node).
void EnterMember(Nest& nest, MemberData& data, std::string_view archivePath, CatalogNode* entry, Progress& progress,
                 const ArchiveKind& of, std::string_view longPath);

// A CUE sheet member of an archive: its entry, its stored name (path included) and its
// bytes, unpacked while it was listed.
struct ArchivedSheet {
    CatalogNode* entry = nullptr;
    std::string storedName;
    std::shared_ptr<plat::MemberBuffer> bytes;
};
// The sheet's bytes, for a member whose name says it is one; none for one too large to
// be a sheet, damaged, or not unpacked.
std::shared_ptr<plat::MemberBuffer> UnpackSheet(MemberData& data, Progress& progress);

// Gives take the data and stated size of the member of the same archive stored as
// path (any case, "/" or "\" between the parts), listing the archive again; false when
// it holds none.
using MemberFinder =
    std::function<bool(std::string_view path, const std::function<void(MemberData& data, double size)>& take)>;

// A CD kept as BIN/CUE inside an archive (archivePath its own path): the sheet entered
// as its disc, whose data is the member it names (from its folder in the archive, no
// "..", ":" or leading "\"), found by find and unpacked within the nest's bounds as an
// entered member is. The BIN stays a plain entry.
void EnterSheetMember(Nest& nest, const ArchivedSheet& sheet, std::string_view archivePath, Progress& progress,
                      std::string_view mark, const MemberFinder& find);

// A member's size as its archive states it.
struct StatedSize {
    std::uint64_t bytes = 0;  // 0: not known
    bool wraps = false;       // the real size may be larger by a multiple of 4 GiB (ArchiveKind::sizeWraps)
};

// Whether head, the first bytes of a member named name whose name enters it as as
// says, may be what its name says: an image whose first bytes may hold a medium, an
// archive of a kind whose mark they show or whose mark may lie elsewhere. An image is
// probed as one of its stated size, and, when that is not known or may have wrapped,
// as one of bound bytes (the most it may decompress to): a partition past a wrapped
// size still shows. False: the rest is not decompressed.
bool HeadMayBe(const EnteredAs& as, plat::MemberBuffer& head, StatedSize size, std::uint64_t bound,
               std::string_view name);

// An image file of the scan's directory dir (path, below the volume's root), read in
// place through its drive and scanned when it holds a medium.
void EnterImageFile(Nest& nest, const plat::dos::Dir& dir, const Str80& path, CatalogNode* entry);

}  // namespace arch
