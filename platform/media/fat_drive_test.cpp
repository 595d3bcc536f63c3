// Image drives seen through the Drive interface: listings, file contents, free space,
// open modes, and images that are missing or of the wrong kind.
#include "platform/media/fat_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/media/fat_test_util.h"

namespace {

using namespace fat_test;
using plat::DirEntry;
using plat::DirPath;

// Packs a DOS date word: years since 1980 from bit 9, month from bit 5, day in the low five bits.
// Date(2001, 2, 3) is 21 << 9 | 2 << 5 | 3 = 10819. Nothing is range-checked, so a month above 15
// would spill into the year.
constexpr std::uint16_t Date(int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) << 9 | m << 5 | d); }
// Seconds are stored halved, so an odd second is lost: expected times need even seconds to be
// exact. Time(4, 5, 6) is 4 << 11 | 5 << 5 | 3 = 8355.
constexpr std::uint16_t Time(int h, int m, int s) { return static_cast<std::uint16_t>(h << 11 | m << 5 | s / 2); }

// One expected root entry, compared field by field. The long name is not part of it, so the root
// listing test does not check long names.
struct Expected {
    const char* name;
    std::uint8_t attr;
    std::uint64_t size;
    std::uint16_t date, time;
};

// What mdir -a shows for the root of label360.img, with the attributes mattrib set.
const Expected kLabelRoot[] = {
    {"README.TXT", 0x20, 17, Date(2001, 2, 3), Time(4, 5, 6)},
    {"OLD.TXT", 0x20, 6, Date(1980, 1, 1), Time(0, 0, 0)},
    {"EMPTY.DAT", 0x20, 0, Date(2024, 6, 30), Time(12, 0, 0)},
    {"HIDDEN.SYS", 0x22, 8, Date(1995, 5, 5), Time(5, 5, 4)},
    {"SYSTEM.BIN", 0x24, 8, Date(1995, 5, 5), Time(5, 5, 4)},
    {"READONLY.TXT", 0x21, 11, Date(1995, 5, 5), Time(5, 5, 4)},
    {"LONGFI~1.TXT", 0x20, 11, Date(2010, 10, 10), Time(10, 10, 10)},
    {"FRAG.TXT", 0x20, 2500, Date(2003, 3, 3), Time(3, 3, 2)},
    {"KEEP.TXT", 0x20, 1000, Date(2002, 2, 2), Time(2, 2, 2)},
    {"SUB", 0x10, 0, Date(2000, 1, 1), Time(0, 0, 0)},
};

// Rebuilds the expected content of SUB\LINES.TXT: 300 lines of 11 bytes, 3300 in all. In the
// 1024-byte clusters of label360.img that takes four clusters, the last one partly filled.
std::string Lines() {
    std::string s;
    char buf[16];
    for (int i = 1; i <= 300; ++i) {
        // The four-digit padding keeps each line at 11 bytes, so line n starts at (n - 1) * 11;
        // the seek test relies on the total of 3300.
        std::snprintf(buf, sizeof buf, "LINE %04d\r\n", i);
        s += buf;
    }
    return s;
}

TEST(FatDrive, RootListingHoldsNamesAttributesSizesAndDates) {
    auto d = plat::MakeImageDrive(Fixture("label360.img"));
    ASSERT_EQ(d->Ready(), plat::dos::Result::Ok);
    std::vector<DirEntry> got;
    ASSERT_EQ(d->List({}, got), plat::dos::Result::Ok);
    // No label, no deleted GONE.TXT, no long-name entries, no "." at the root.
    ASSERT_EQ(got.size(), std::size(kLabelRoot));
    // Compared by index, so the order on the disk is checked too. The size assertion above keeps i
    // inside kLabelRoot.
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Expected& e = kLabelRoot[i];
        EXPECT_EQ(got[i].name.view(), e.name) << i;
        EXPECT_EQ(got[i].attr, e.attr) << e.name;
        EXPECT_EQ(got[i].size, e.size) << e.name;
        EXPECT_EQ(got[i].date, e.date) << e.name;
        EXPECT_EQ(got[i].time, e.time) << e.name;
    }
}

TEST(FatDrive, SubdirectoriesListDotEntriesFirstAndSpanClusters) {
    auto d = plat::MakeImageDrive(Fixture("label360.img"));
    std::vector<DirEntry> got;
    ASSERT_EQ(d->List({"SUB", "NESTED"}, got), plat::dos::Result::Ok);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name.view(), ".");
    EXPECT_EQ(got[1].name.view(), "..");
    EXPECT_EQ(got[2].name.view(), "DEEP.TXT");
    // 2107 is the last year the seven year bits can hold (127), so a date word handled as signed
    // or cut short would show here.
    EXPECT_EQ(got[2].date, Date(2107, 12, 31));
    EXPECT_EQ(got[0].attr & 0x10, 0x10);

    // MANY holds 22 entries in clusters of 16 entries.
    auto b = plat::MakeImageDrive(Fixture("blank160.img"));
    // got still holds the three entries of NESTED; List clears its output first, so the count
    // below is that of MANY alone.
    ASSERT_EQ(b->List({"MANY"}, got), plat::dos::Result::Ok);
    ASSERT_EQ(got.size(), 22u);
    EXPECT_EQ(got[2].name.view(), "F01.TXT");
    // Index 21 lies past the first 16 slots, so this entry is found only if the listing follows
    // the chain into a second cluster.
    EXPECT_EQ(got[21].name.view(), "F20.TXT");
}

TEST(FatDrive, ListingsAndContentsMatchMtools) {
    if (!HaveTool("mdir") || !HaveTool("mtype")) GTEST_SKIP() << "mtools not installed";
    for (const char* img : {"label360.img", "blank160.img", "tiny.img"}) {
        CompareWithMtools(*plat::MakeImageDrive(Fixture(img)), Fixture(img));
    }
}

TEST(FatDrive, FilesReadBackAsCopiedAcrossClustersAndFragments) {
    auto d = plat::MakeImageDrive(Fixture("label360.img"));
    std::string s;
    // The lower-case name also checks that opening a file ignores case.
    ASSERT_EQ(ReadWhole(*d, {}, "readme.txt", s), 0);
    EXPECT_EQ(s, "Dexlo test disk\r\n");
    ASSERT_EQ(ReadWhole(*d, {"SUB"}, "LINES.TXT", s), 0);
    EXPECT_EQ(s, Lines());
    // 2500 bytes need three clusters (1024 + 1024 + 452). The gap after cluster 9 means that
    // reading straight on from the first cluster would give the wrong data.
    ASSERT_EQ(ReadWhole(*d, {}, "FRAG.TXT", s), 0);  // clusters 9, 11, 12
    EXPECT_EQ(s, std::string(2500, 'F'));
    // With size 0 Open follows no chain and the file has an empty cluster list, so the read must
    // end at once without an error.
    ASSERT_EQ(ReadWhole(*d, {}, "EMPTY.DAT", s), 0);
    EXPECT_EQ(s, "");
    ASSERT_EQ(ReadWhole(*d, {"SUB"}, "ARCHIVE.ZIP", s), 0);
    ASSERT_EQ(s.size(), 214u);
    EXPECT_EQ(s.substr(0, 4), std::string("PK\x03\x04", 4));
}

TEST(FatDrive, SeekReadsFromAnyPositionAndStopsAtTheEnd) {
    auto d = plat::MakeImageDrive(Fixture("label360.img"));
    std::unique_ptr<plat::FileHandle> h;
    ASSERT_EQ(d->Open({"SUB"}, "LINES.TXT", plat::dos::FileMode::Read, h), plat::dos::Result::Ok);
    std::uint64_t size = 0;
    ASSERT_EQ(h->Size(size), plat::dos::Result::Ok);
    EXPECT_EQ(size, 3300u);
    char buf[32];
    std::uint32_t got = 0;
    // With 1024-byte clusters, 6 of the 11 bytes come from the first cluster and 5 from the
    // second, so one Read has to join two pieces.
    ASSERT_EQ(h->Seek(1018), plat::dos::Result::Ok);  // across the end of the first cluster
    ASSERT_EQ(h->Read(buf, 11, got), plat::dos::Result::Ok);
    EXPECT_EQ(std::string(buf, got), Lines().substr(1018, 11));
    // Five bytes remain before the end at 3300; a request for 32 must be cut to those and still
    // return Ok.
    ASSERT_EQ(h->Seek(3295), plat::dos::Result::Ok);
    ASSERT_EQ(h->Read(buf, sizeof buf, got), plat::dos::Result::Ok);
    EXPECT_EQ(got, 5u);
    // Seeking past the end is allowed; the read that follows reports Ok with zero bytes.
    ASSERT_EQ(h->Seek(5000), plat::dos::Result::Ok);
    ASSERT_EQ(h->Read(buf, sizeof buf, got), plat::dos::Result::Ok);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(h->Write("x", 1), plat::dos::Result::AccessDenied);
}

TEST(FatDrive, LookupFindsShortNamesOnly) {
    auto d = plat::MakeImageDrive(Fixture("label360.img"));
    DirEntry e;
    ASSERT_EQ(d->Lookup({}, "longfi~1.txt", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.name.view(), "LONGFI~1.TXT");
    // The file exists, but FindEntry compares the 8.3 name alone, so its long name does not match.
    EXPECT_EQ(d->Lookup({}, "Long File Name.txt", e), plat::dos::Result::FileNotFound);
    EXPECT_EQ(d->Lookup({}, "GONE.TXT", e), plat::dos::Result::FileNotFound);    // deleted
    EXPECT_EQ(d->Lookup({}, "DEXLO TEST", e), plat::dos::Result::FileNotFound);  // the label is no file
    ASSERT_EQ(d->Lookup({"sub"}, "nested", e), plat::dos::Result::Ok);
    EXPECT_EQ(e.attr, 0x10);
    // A missing directory on the way gives PathNotFound, unlike a missing last name: ResolveDir
    // turns FileNotFound into it for each component.
    EXPECT_EQ(d->Lookup({"NOPE"}, "X", e), plat::dos::Result::PathNotFound);
    EXPECT_EQ(d->Lookup({"README.TXT"}, "X", e), plat::dos::Result::PathNotFound);
    EXPECT_TRUE(d->CanEnter({}));
    EXPECT_TRUE(d->CanEnter({"SUB", "NESTED"}));
    EXPECT_FALSE(d->CanEnter({"README.TXT"}));
    EXPECT_FALSE(d->CanEnter({"SUB", "NOPE"}));
    std::vector<DirEntry> list;
    EXPECT_EQ(d->List({"NOPE"}, list), plat::dos::Result::PathNotFound);
}

TEST(FatDrive, FilesAreOpenedForReadingOnly) {
    TempDir t;
    std::string img = t.Copy("label360.img");
    auto d = plat::MakeImageDrive(img);
    std::unique_ptr<plat::FileHandle> h;
    EXPECT_EQ(d->Open({}, "README.TXT", plat::dos::FileMode::Write, h), plat::dos::Result::WriteProtected);
    EXPECT_EQ(d->Open({}, "README.TXT", plat::dos::FileMode::ReadWrite, h), plat::dos::Result::WriteProtected);
    // For ReadWrite the read-only attribute is tested before the general refusal to write, so this
    // file gives AccessDenied where README.TXT gives WriteProtected.
    EXPECT_EQ(d->Open({}, "READONLY.TXT", plat::dos::FileMode::ReadWrite, h), plat::dos::Result::AccessDenied);
    EXPECT_EQ(d->Open({}, "SUB", plat::dos::FileMode::Read, h), plat::dos::Result::AccessDenied);
    EXPECT_EQ(d->Open({}, "NONE.TXT", plat::dos::FileMode::Read, h), plat::dos::Result::FileNotFound);
    EXPECT_EQ(d->Open({"NOPE"}, "README.TXT", plat::dos::FileMode::Read, h), plat::dos::Result::PathNotFound);
    EXPECT_EQ(d->Create({}, "NEW.TXT", h), plat::dos::Result::WriteProtected);
    // Create resolves the directory before it refuses, so a bad path wins over WriteProtected.
    EXPECT_EQ(d->Create({"NOPE"}, "NEW.TXT", h), plat::dos::Result::PathNotFound);
    // Open sets the handle on success alone, so after this run of failures it must still be null.
    EXPECT_EQ(h, nullptr);
    // The refused calls must leave the image byte for byte as it was copied.
    EXPECT_EQ(ReadHostFile(img), ReadHostFile(Fixture("label360.img")));
}

TEST(FatDrive, FreeSpaceCountsFreeClusters) {
    plat::dos::DiskFreeInfo info;
    ASSERT_EQ(plat::MakeImageDrive(Fixture("label360.img"))->DiskFree(info), plat::dos::Result::Ok);
    EXPECT_EQ(info.sectorsPerCluster, 2u);
    EXPECT_EQ(info.bytesPerSector, 512u);
    EXPECT_EQ(info.totalClusters, 354u);
    // 344064 bytes are 336 free clusters of 1024, so 18 of the 354 are in use.
    EXPECT_EQ(info.freeClusters * 1024, 344064u);  // as mdir reports it
    ASSERT_EQ(plat::MakeImageDrive(Fixture("blank160.img"))->DiskFree(info), plat::dos::Result::Ok);
    EXPECT_EQ(info.freeClusters * info.sectorsPerCluster * info.bytesPerSector, 148480u);
}

TEST(FatDrive, MissingOrUnusableImageIsNotReady) {
    TempDir t;
    // Opening a FIFO for reading normally blocks until a writer appears, so a drive that just
    // opened its file would hang here.
    ASSERT_EQ(mkfifo(t.File("pipe.img").c_str(), 0600), 0);
    std::string noRead = t.Copy("tiny.img", "noread.img");
    chmod(noRead.c_str(), 0);
    // A path that does not exist, a directory and a pipe: making the drive succeeds for each, and
    // the failure shows in the calls on it.
    for (const std::string& path : {t.File("missing.img"), t.path(), t.File("pipe.img")}) {
        auto d = plat::MakeImageDrive(path);
        EXPECT_EQ(d->Ready(), plat::dos::Result::NotReady) << path;
        std::vector<DirEntry> list;
        EXPECT_EQ(d->List({}, list), plat::dos::Result::NotReady);
        Str11 label;
        // Starts as true so that the check below proves GetLabel cleared it even though it failed.
        bool found = true;
        EXPECT_EQ(d->GetLabel(label, found), plat::dos::Result::NotReady);
        EXPECT_FALSE(found);
        EXPECT_EQ(d->SetLabel("X"), plat::dos::Result::NotReady);
        plat::dos::DiskFreeInfo info;
        EXPECT_EQ(d->DiskFree(info), plat::dos::Result::NotReady);
    }
    // Root can read a file whatever its mode bits, so the unreadable image proves nothing when the
    // tests run as root.
    if (geteuid() != 0) {
        EXPECT_EQ(plat::MakeImageDrive(noRead)->Ready(), plat::dos::Result::NotReady);
    }
}

TEST(FatDrive, ReplacedImageIsSeenAsAnotherDisk) {
    TempDir t;
    std::string img = t.Copy("tiny.img", "a.img");
    auto d = plat::MakeImageDrive(img);
    DirEntry e;
    ASSERT_EQ(d->Lookup({}, "A.TXT", e), plat::dos::Result::Ok);
    // Overwrites the image under the same path while the drive is in use; the next lookups must
    // see the new directory, not what was loaded from the old one.
    fs::copy_file(Fixture("blank160.img"), img, fs::copy_options::overwrite_existing);
    EXPECT_EQ(d->Lookup({}, "A.TXT", e), plat::dos::Result::FileNotFound);
    EXPECT_EQ(d->Lookup({}, "ONE.TXT", e), plat::dos::Result::Ok);
    fs::remove(img);
    EXPECT_EQ(d->Ready(), plat::dos::Result::NotReady);
}

// A drive mounted for one read (add's sources) keeps to the medium it first found, its
// file not looked at again at each call.
TEST(FatDrive, ADriveForOneReadKeepsToItsFirstMedium) {
    TempDir t;
    std::string img = t.Copy("tiny.img", "a.img");
    auto d = plat::MakeImageDrive(img, std::nullopt, plat::ImageWatch::FirstLook);
    DirEntry e;
    // This first call fixes the medium, so it has to come before the file is removed.
    ASSERT_EQ(d->Lookup({}, "A.TXT", e), plat::dos::Result::Ok);
    fs::remove(img);
    // With the default watch the same removal gives NotReady, as the test above shows; here the
    // drive must stay usable.
    EXPECT_EQ(d->Ready(), plat::dos::Result::Ok);
    EXPECT_EQ(d->Lookup({}, "A.TXT", e), plat::dos::Result::Ok);
}

}  // namespace
