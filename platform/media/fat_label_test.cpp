// Volume labels of image drives: read, created in a free root slot, renamed, mirrored
// into the boot sector, and refused on a write-protected image.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_api/drive.h"
#include "platform/media/fat_test_util.h"

namespace {

using namespace fat_test;

// Bytes 43 to 53 hold the label in a FAT12 or FAT16 boot sector; FAT32 keeps it further on, so
// this does not suit FAT32 images.
std::string BootLabel(const std::string& img) {
    std::vector<unsigned char> b = ReadHostFile(img);
    return std::string(b.begin() + 43, b.begin() + 54);
}

// Counts live label entries straight from the file, independently of the drive code. The attribute
// must be exactly 08, so long-name entries (0F) are not counted, and rootSector is in units of 512
// bytes.
int RootLabelEntries(const std::string& img, unsigned rootSector, unsigned entries) {
    std::vector<unsigned char> b = ReadHostFile(img);
    int n = 0;
    for (unsigned i = 0; i < entries; ++i) {
        const unsigned char* e = b.data() + std::size_t{rootSector} * 512 + std::size_t{i} * 32;
        if (e[0] == 0) break;
        if (e[0] != 0xE5 && e[11] == 0x08) ++n;
    }
    return n;
}

// What mlabel -s says, or "" without mtools.
std::string MtoolsLabel(const std::string& img) {
    if (!HaveTool("mlabel")) return "";
    return Shell("mlabel -s -i '" + img + "' ::");
}

// Passes without checking when fsck.fat is not installed; -n keeps it from changing the image.
void ExpectCleanImage(const std::string& img) {
    if (!HaveTool("fsck.fat")) return;
    EXPECT_EQ(std::system(("fsck.fat -n '" + img + "' >/dev/null 2>&1").c_str()), 0) << img;
}

TEST(FatLabel, ReadsTheRootLabelEntry) {
    Str11 label;
    bool found = false;
    ASSERT_EQ(plat::MakeImageDrive(Fixture("label360.img"))->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_TRUE(found);
    // The trailing blank belongs to the 11-character field and must come back with it.
    EXPECT_EQ(label.view(), "DEXLO TEST ");
    ASSERT_EQ(plat::MakeImageDrive(Fixture("blank160.img"))->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_FALSE(found);  // the boot sector's "NO NAME" is no label
}

TEST(FatLabel, CreateWritesAnEntryAndTheBootSectorField) {
    TempDir t;
    std::string img = t.Copy("blank160.img");
    // This drive stays open across the change, so the second listing also shows that it still
    // works after its own write.
    auto d = plat::MakeImageDrive(img);
    std::vector<plat::DirEntry> before, after;
    ASSERT_EQ(d->List({}, before), plat::dos::Result::Ok);
    ASSERT_EQ(d->SetLabel("NEW LABEL"), plat::dos::Result::Ok);

    Str11 label;
    bool found = false;
    // Asks a newly made drive, so the label has to come from the image file and not from anything
    // d remembers.
    ASSERT_EQ(plat::MakeImageDrive(img)->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_TRUE(found);
    EXPECT_EQ(label.view(), "NEW LABEL  ");
    EXPECT_EQ(BootLabel(img), "NEW LABEL  ");
    // The root starts at sector 3, byte 1536, and its 64 entries of 32 bytes fill 4 sectors.
    EXPECT_EQ(RootLabelEntries(img, 3, 64), 1);
    ASSERT_EQ(d->List({}, after), plat::dos::Result::Ok);
    EXPECT_EQ(after.size(), before.size());  // the label is not listed
    if (HaveTool("mlabel")) {
        EXPECT_EQ(MtoolsLabel(img), " Volume label is NEW LABEL  \n");
    }
    ExpectCleanImage(img);
}

TEST(FatLabel, RenameRewritesTheOneEntry) {
    TempDir t;
    std::string img = t.Copy("label360.img");
    auto d = plat::MakeImageDrive(img);
    ASSERT_EQ(d->SetLabel("RENAMED"), plat::dos::Result::Ok);
    // The second rename goes through the same drive and must find the entry the first one rewrote,
    // not add another.
    ASSERT_EQ(d->SetLabel("AGAIN'S"), plat::dos::Result::Ok);
    Str11 label;
    bool found = false;
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_EQ(label.view(), "AGAIN'S    ");
    EXPECT_EQ(BootLabel(img), "AGAIN'S    ");
    // Here the root starts at sector 5, byte 2560, with 112 entries; a count of 2 would mean a
    // rename had created an entry.
    EXPECT_EQ(RootLabelEntries(img, 5, 112), 1);
    if (HaveTool("mlabel")) {
        EXPECT_EQ(MtoolsLabel(img), " Volume label is AGAIN'S    \n");
    }
    ExpectCleanImage(img);
}

TEST(FatLabel, CreateReusesADeletedSlot) {
    TempDir t;
    std::string img = t.Copy("label360.img");
    Patch(img, std::uint64_t{5} * 512, {0xE5});  // the label entry is slot 0 of the root
    auto d = plat::MakeImageDrive(img);
    Str11 label;
    // Starts as true so that the check below proves GetLabel clears it.
    bool found = true;
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_FALSE(found);
    ASSERT_EQ(d->SetLabel("BACK"), plat::dos::Result::Ok);
    // The new name must land in slot 0, the deleted one, rather than at the end mark further on.
    EXPECT_EQ(ReadHostFile(img)[std::size_t{5} * 512], 'B');
    ASSERT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);
    EXPECT_EQ(label.view(), "BACK       ");
}

TEST(FatLabel, FullRootRefusesANewLabel) {
    TempDir t;
    std::string img = t.Copy("tiny.img");  // a root of 16 entries
    // Fill the root with plain entries named Fnn.
    for (unsigned i = 0; i < 16; ++i) {
        std::vector<unsigned char> e(32, 0);
        // Gives F10 to F25; the eight blanks pad the three characters to the 11 that are copied.
        std::string name = "F" + std::to_string(10 + i) + "        ";
        std::copy_n(name.begin(), 11, e.begin());
        // The archive attribute makes each entry an ordinary file, so none can be taken for a
        // label to rename.
        e[11] = 0x20;
        // Slots run from byte 1536 to the last at 2016, leaving neither a deleted slot nor an end
        // mark.
        Patch(img, 3 * 512 + i * 32, e);
    }
    auto d = plat::MakeImageDrive(img);
    EXPECT_EQ(d->SetLabel("FULL"), plat::dos::Result::AccessDenied);
}

TEST(FatLabel, WriteProtectedImageGives150AndStaysUnchanged) {
    TempDir t;
    // The two images reach different writes: the first has an entry to rename, the second needs a
    // new one.
    for (const char* name : {"label360.img", "blank160.img"}) {  // rename and create
        std::string img = t.Copy(name);
        ASSERT_EQ(chmod(img.c_str(), 0444), 0);
        auto d = plat::MakeImageDrive(img);
        EXPECT_EQ(d->SetLabel("NOPE"), plat::dos::Result::WriteProtected) << name;
        // Compares the whole file with the fixture, so a stray write to the boot sector would show
        // as well as one in the root.
        EXPECT_EQ(ReadHostFile(img), ReadHostFile(Fixture(name)));
        Str11 label;
        bool found = false;
        EXPECT_EQ(d->GetLabel(label, found), plat::dos::Result::Ok);  // still readable
    }
}

// A volume larger than its image (platform/media/fixtures/MAKE_DAMAGED.sh): a trimmed
// diskette, which reads whole, and a boot sector whose sectors are 4096 bytes in an
// image made with 512. Neither is written to.
TEST(FatLabel, AVolumeLargerThanItsImageIsNotWritten) {
    for (const char* name : {"trimmed.img", "bigsector.img"}) {
        SCOPED_TRACE(name);
        TempDir t;
        std::string img = t.Copy(name);
        const std::vector<unsigned char> before = ReadHostFile(img);
        auto d = plat::MakeImageDrive(img);
        std::vector<plat::DirEntry> root;
        // Listing succeeds first, which shows that the refusal below concerns writing and not an
        // unreadable image.
        EXPECT_EQ(d->List({}, root), plat::dos::Result::Ok);
        EXPECT_EQ(d->SetLabel("NEW LABEL"), plat::dos::Result::SectorNotFound);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both images byte by byte.
        EXPECT_TRUE(ReadHostFile(img) == before);
    }
    // Uses the fixture itself without a copy, since this part only reads.
    auto trimmed = plat::MakeImageDrive(Fixture("trimmed.img"));
    std::vector<plat::DirEntry> root;
    ASSERT_EQ(trimmed->List({}, root), plat::dos::Result::Ok);
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].name.view(), "A.TXT");
}

}  // namespace
