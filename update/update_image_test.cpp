// Reading FAT fixture images mounted as drives, and labels written into them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos_api/dos.h"
#include "reader/reader.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"
#include "update/update_screen.h"

namespace {

// Returns what cmd prints on standard output, gathered in pieces of up to 255 characters. A pipe
// that can't be opened gives an empty string, and the exit status is dropped, so callers judge by
// the text alone.
std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// The shell prints where mdir is when it finds it and nothing otherwise, so without mtools the
// tests skip their cross-checks instead of failing.
bool HaveMtools() { return Shell("command -v mdir").find("mdir") != std::string::npos; }

class UpdateImageTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog(Catalog, Defaults.CatFilename);
        // The tests write labels into the images, so the drives are mounted on copies and the
        // fixtures keep their contents.
        std::string fixtures = std::string(DEXLO_SOURCE_DIR) + "/platform/media/fixtures/";
        std::filesystem::copy_file(fixtures + "label360.img", labelled);
        std::filesystem::copy_file(fixtures + "blank160.img", blank);
        plat::dos::MountDrive('A', labelled);
        plat::dos::MountDrive('B', blank);
    }
    void TearDown() override { plat::dos::ResetDrives(); }
    // Joins the names in sibling order with a space after each. A path that isn't found gives "",
    // the same as a directory without entries.
    std::string Entries(const char* path) {
        std::string names;
        if (CatalogNode* dir = FindDirNode(Catalog.Root, path))
            for (CatalogNode* e = dir->Child(); e; e = e->Next()) names += e->Name.str() + " ";
        return names;
    }

    // Declared ahead of the two paths because their initializers use it.
    TempTree tmp;
    std::string labelled = tmp / "label360.img";
    std::string blank = tmp / "blank160.img";
};

TEST_F(UpdateImageTest, ReadsTheTreeTheImageHolds) {
    // Selects A, reads it and leaves. The image has a label, so no keys are needed for a label
    // prompt.
    Typed("a\r\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    CatalogNode* vol = FindChild("DEXLO TEST:", Catalog.Root);
    ASSERT_NE(vol, nullptr);
    // Hidden files are catalogued, system files and deleted entries are not; the long
    // name shows as its 8.3 alias.
    EXPECT_EQ(Entries("DEXLO TEST:"),
              "EMPTY.DAT FRAG.TXT HIDDEN.SYS KEEP.TXT LONGFI~1.TXT OLD.TXT README.TXT READONLY.TXT SUB ");
    EXPECT_EQ(Entries("DEXLO TEST:\\SUB"), "ARCHIVE.ZIP LINES.TXT NESTED ");
    EXPECT_EQ(Entries("DEXLO TEST:\\SUB\\NESTED"), "DEEP.TXT ");
    EXPECT_EQ(Entries("DEXLO TEST:\\SUB\\ARCHIVE.ZIP"), "A.TXT B.TXT ");
    CatalogNode* readme = FindChild("README.TXT", FindDirNode(Catalog.Root, "DEXLO TEST:"));
    EXPECT_EQ(readme->Size, 17.0);
    // The packed DOS date holds years since 1980 from bit 9, the month from bit 5 and the day
    // below: 3 February 2001 is 21 * 512 + 2 * 32 + 3 = 10819.
    EXPECT_EQ(readme->Date, ((2001 - 1980) << 9) | (2 << 5) | 3);
    if (HaveMtools()) {
        std::string dir = Shell("MTOOLS_SKIP_CHECK=1 mdir -i '" + labelled + "' ::");
        std::size_t at = dir.find(" bytes free");
        ASSERT_NE(at, std::string::npos) << dir;
        // With no newline before the match, rfind gives npos and adding 1 wraps to 0, the start of
        // the text.
        std::size_t lineStart = dir.rfind('\n', at) + 1;
        // Keeping just the digits drops the separators mdir may put between groups. The volume
        // node's Size is compared with this count of free bytes.
        std::string digits;
        for (char c : dir.substr(lineStart, at - lineStart))
            if (c >= '0' && c <= '9') digits += c;
        EXPECT_EQ(vol->Size, std::stod(digits)) << dir;
    }
}

TEST_F(UpdateImageTest, UnlabelledImageGetsTheGeneratedLabelWritten) {
    // The second Enter leaves the label prompt empty, which asks for a generated label; y agrees
    // to writing it to the disk.
    Typed("b\r\ry\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_NE(FindChild("DISK001:", Catalog.Root), nullptr);
    EXPECT_NE(FindDirNode(Catalog.Root, "DISK001:\\MANY"), nullptr);
    if (HaveMtools()) {
        EXPECT_NE(Shell("MTOOLS_SKIP_CHECK=1 mlabel -s -i '" + blank + "' ::").find("DISK001"), std::string::npos);
    }
}

TEST_F(UpdateImageTest, HashRelabelsTheDiskWithoutChangingTheCatalog) {
    Typed("a#fresh\ry\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_FALSE(Catalog.Modified);
    if (HaveMtools()) {
        EXPECT_NE(Shell("MTOOLS_SKIP_CHECK=1 mlabel -s -i '" + labelled + "' ::").find("FRESH"), std::string::npos);
    }
    // The source drive is local to one UpdateScreen call, so A has to be selected again.
    Typed("a\r\x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_NE(FindChild("FRESH:", Catalog.Root), nullptr) << "the new label is read back";
}

TEST_F(UpdateImageTest, WriteProtectedImageShowsTheCreateFailure) {
    std::filesystem::permissions(blank, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    plat::dos::MountDrive('B', blank);
    // The check runs with the failure message still up; the space queued after it dismisses the
    // message and Esc then leaves the screen.
    Typed("b\r\ry");
    Check([&] { EXPECT_NE(Row(23).find("Volume label write failed"), std::string::npos) << Row(23); });
    Typed(" \x1b");
    UpdateScreen(Reader, Catalog, Defaults);
    EXPECT_NE(FindChild("DISK001:", Catalog.Root), nullptr) << "the catalog takes the label all the same";
}

}  // namespace
