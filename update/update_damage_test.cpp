// Damaged images read through the Update screen: the disk error is shown, what was
// read before the damage is kept, and the rest of the volume is still read.
#include <gtest/gtest.h>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos_api/dos.h"
#include "platform/media/fat_image.h"
#include "platform/media/fat_test_util.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "update/update_screen.h"

namespace {

using namespace fat_test;

class UpdateDamageTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::ResetDrives();
        NewCatalog(Catalog, Defaults.CatFilename);
    }
    void TearDown() override { plat::dos::ResetDrives(); }
    std::string Entries(const char* path) {
        std::string names;
        if (CatalogNode* dir = FindDirNode(Catalog.Root, path))
            for (CatalogNode* e = dir->Child(); e; e = e->Next()) names += e->Name.str() + " ";
        return names;
    }
    static std::string Trimmed(const std::string& row) {
        std::size_t from = row.find_first_not_of(' ');
        return from == std::string::npos ? "" : row.substr(from, row.find_last_not_of(' ') + 1 - from);
    }
    TempDir tmp;
};

// The image offset of the root entry with these 11 name bytes.
unsigned RootSlot(const std::string& img, unsigned rootSector, const char* name11) {
    std::vector<unsigned char> b = ReadHostFile(img);
    for (unsigned at = rootSector * 512; at + 32 <= b.size(); at += 32)
        if (std::equal(name11, name11 + 11, b.begin() + at)) return at;
    ADD_FAILURE() << name11;
    return 0;
}

unsigned FirstCluster(const std::string& img, unsigned slot) { return Le16At(ReadHostFile(img), slot + 26); }

unsigned MANY(const std::string& img) { return RootSlot(img, 3, "MANY       "); }
unsigned SUB(const std::string& img) { return RootSlot(img, 5, "SUB        "); }

void LoopMany(const std::string& img) {
    unsigned first = FirstCluster(img, MANY(img));
    SetFat12(img, first, first);
}

struct Case {
    const char* what;
    const char* fixture;
    void (*damage)(const std::string& img);
    std::vector<std::string> messages;  // row 23 at each message, in turn
    const char* afterMessages;          // keys up to the Update screen's Esc
    const char* volume;                 // "" when the read fails
    const char* dir;                    // a directory of the volume and what it holds
    const char* entries;
};

const Case kCases[] = {
    // The label search reads the whole root, so a cut root fails the read.
    {"image ends inside the root",
     "label360.img",
     [](const std::string& p) { fs::resize_file(p, 5 * 512 + 5 * 32); },
     {"DEVICE READ FAULT"},
     "",
     "",
     "",
     ""},
    {"subdirectory chain loops",
     "blank160.img",
     LoopMany,
     {"DISK READ ERROR"},
     "\rn",
     "DISK001:",
     "DISK001:\\MANY",
     "F01.TXT F02.TXT F03.TXT F04.TXT F05.TXT F06.TXT F07.TXT F08.TXT F09.TXT F10.TXT F11.TXT F12.TXT F13.TXT "
     "F14.TXT "},
    {"subdirectory cluster marked bad",
     "label360.img",
     [](const std::string& p) { SetFat12(p, FirstCluster(p, SUB(p)), 0xFF7); },
     {"DISK READ ERROR"},
     "",
     "DEXLO TEST:",
     "DEXLO TEST:",
     "EMPTY.DAT FRAG.TXT HIDDEN.SYS KEEP.TXT LONGFI~1.TXT OLD.TXT README.TXT READONLY.TXT SUB "},
};

TEST_F(UpdateDamageTest, DiskErrorIsShownAndTheRestIsKept) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string img = tmp.Copy(c.fixture);
        c.damage(img);
        plat::dos::MountDrive('A', img);
        NewCatalog(Catalog, Defaults.CatFilename);
        Typed("a\r");
        for (const std::string& message : c.messages) {
            Check([&] { EXPECT_EQ(Trimmed(Row(23)), message); });
            Typed(" ");
        }
        Typed(std::string(c.afterMessages) + "\x1b");
        UpdateScreen(Reader, Catalog, Defaults);
        EXPECT_EQ(KeysLeft(), 0u);
        if (*c.volume == 0) {
            EXPECT_EQ(Catalog.Root->Child(), nullptr);
        } else {
            EXPECT_NE(FindChild(c.volume, Catalog.Root), nullptr);
            EXPECT_EQ(Entries(c.dir), c.entries);
        }
    }
}

// fat32.img with its root's one cluster filled with files and its FAT entry pointing
// back at it: the root is read once, then DISK READ ERROR. labelled: its label entry
// (slot 0) kept, else a file in its place.
void LoopFat32Root(const std::string& img, bool labelled) {
    std::vector<unsigned char> b = ReadHostFile(img);
    plat::fat::Geometry g;
    ASSERT_TRUE(plat::fat::ParseBootSector(b.data(), 512, g));
    for (unsigned slot = labelled ? 1 : 0; slot < 16; ++slot) {
        std::vector<unsigned char> e(32, 0);
        std::string name = "PAD" + std::to_string(slot) + "        ";
        std::copy_n(name.begin(), 11, e.begin());
        e[11] = 0x20;
        Patch(img, g.ClusterOffset(g.rootCluster) + std::uint64_t{slot} * 32, e);
    }
    const std::uint32_t r = g.rootCluster;
    Patch(img, g.SectorOffset(g.reservedSectors) + std::uint64_t{r} * 4,
          {static_cast<unsigned char>(r), static_cast<unsigned char>(r >> 8), static_cast<unsigned char>(r >> 16), 0});
}

TEST_F(UpdateDamageTest, Fat32RootReadInPartKeepsItsEntriesLabelledOrNot) {
    const struct {
        bool labelled;
        const char* keys;  // after the disk error: the label prompt's Enter when unlabelled
        const char* volume;
        std::size_t entries;
    } cases[] = {{true, "", "DEXLO32:", 15}, {false, "\r", "DISK001:", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        std::string img = tmp.Copy("fat32.img");
        LoopFat32Root(img, c.labelled);
        const std::vector<unsigned char> before = ReadHostFile(img);
        plat::dos::MountDrive('A', img);
        NewCatalog(Catalog, Defaults.CatFilename);
        Typed("a\r");
        Check([&] { EXPECT_EQ(Trimmed(Row(23)), "DISK READ ERROR"); });
        // No "Write label to disk?" for a root read in part: the label is the catalog's.
        Typed(std::string(" ") + c.keys + "\x1b");
        UpdateScreen(Reader, Catalog, Defaults);
        EXPECT_EQ(KeysLeft(), 0u);
        CatalogNode* dir = FindDirNode(Catalog.Root, c.volume);
        ASSERT_NE(dir, nullptr);
        std::size_t n = 0;
        for (CatalogNode* e = dir->Child(); e; e = e->Next()) ++n;
        EXPECT_EQ(n, c.entries);
        EXPECT_EQ(ReadHostFile(img), before);
    }
}

}  // namespace
