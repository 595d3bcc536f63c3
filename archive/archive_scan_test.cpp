// The readers as the directory scan calls them: archives in the root and in
// subdirectories, under the volume with their volume-qualified paths.
#include <filesystem>
#include <map>

#include "archive/archive_test_support.h"
#include "catalog/catalog_state.h"
#include "reader/reader.h"
#include "settings/defaults.h"

namespace {

TEST_F(ArchiveTest, ScannedVolumeHoldsArchiveNodesWithVolumePaths) {
    TempTree disk;
    const std::string fixtures = DEXLO_SOURCE_DIR "/archive/fixtures/";
    disk.Dir("SUB/DEEP");
    std::filesystem::copy_file(fixtures + "BASIC.ARC", disk / "BASIC.ARC");
    std::filesystem::copy_file(fixtures + "BASIC.ZIP", disk / "SUB/BASIC.ZIP");
    std::filesystem::copy_file(fixtures + "CUT.LZH", disk / "SUB/DEEP/CUT.LZH");
    std::filesystem::copy_file(fixtures + "X.ZIP", disk / "SUB/X.ZIP");
    ASSERT_TRUE(plat::dos::MountDrive('G', disk.path()));
    plat::dos::Dir root;
    ASSERT_EQ(plat::dos::Number(plat::dos::OpenDir("G:\\", root)), 0);

    // X.ZIP's message, then the volume's notice of its damaged archives.
    Check([&] { EXPECT_EQ(Message(), "Unable to read contents of X.ZIP, however X.ZIP is cataloged."); });
    Typed("\r");  // a notice waits for a key, and leaves it
    CatalogState catalog;
    const DefaultsRecord settings = BuiltInDefaults();
    ReaderState reader;
    UseReaderSession(reader, catalog, settings);
    ReadingProgress report(kBuiltInColors);
    ScanTree(reader, report, root, volume_, "");
    EXPECT_EQ(Message(), "1 archives and images damaged, first: \\SUB\\DEEP\\CUT.LZH");
    PrefixPaths(volume_);

    std::map<std::string, std::vector<Member>> byPath;
    for (CatalogNode* n : Archives()) byPath[Note(n)] = Members(n);
    const Member kA{"A.TXT", 0x20, 7, DosDate(1993, 4, 5)};
    EXPECT_EQ(byPath["DISK001:\\BASIC.ARC"],
              (std::vector<Member>{{"A.TXT", 0, 7, DosDate(1993, 4, 5)}, {"B.EXE", 0, 5890, DosDate(1994, 11, 30)}}));
    EXPECT_EQ(byPath["DISK001:\\SUB\\BASIC.ZIP"].size(), 3u);
    EXPECT_EQ(byPath["DISK001:\\SUB\\DEEP\\CUT.LZH"],
              (std::vector<Member>{kA, {"B.EXE", 0x20, 5890, DosDate(1994, 11, 30)}}));
    EXPECT_EQ(byPath.count("DISK001:\\SUB\\X.ZIP"), 0u);
    // The reading box's "Directory:" line shows the archive read last.
    EXPECT_EQ(Text(24, 15, 43), "\\SUB\\DEEP\\CUT.LZH" + std::string(43 - 17, ' '));

    // The LZH's note sits on its entry in the directory node of SUB\DEEP.
    CatalogNode* deep = nullptr;
    for (CatalogNode* n : Archives())
        if (Note(n) == "DISK001:\\SUB\\DEEP") deep = n;
    ASSERT_NE(deep, nullptr);
    CatalogNode* entry = FindChild("CUT.LZH", deep);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Note(entry), "*** THIS LZH FILE MAY BE CORRUPTED ***");
}

}  // namespace
