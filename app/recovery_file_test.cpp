#include "app/recovery_file.h"

#include "app/screen_options.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <zlib.h>
#include <ctime>
#include <filesystem>

#include "app/app_test_fixture.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_state.h"
#include "catalog/companion_file.h"
#include "catalog/companion_open.h"
#include "catalog/file_handle_stream.h"
#include "catalog/long_names.h"
#include "platform/host/host_file.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/session_test.h"

namespace {

TEST(RecoveryName, TheCatalogsNameWithTheExtensionRcv) {
    const std::string long80(80, 'N');
    struct Case {
        std::string catalog, recovery;
    } cases[] = {
        {"CATALOG.CAT", "CATALOG.RCV"},         {"WORK", "WORK.RCV"},   {"D:\\CATS\\WORK.CAT", "D:\\CATS\\WORK.RCV"},
        {"D:\\A.B\\CAT", "D:\\A.B\\CAT.RCV"},   {"A:X.CAT", "A:X.RCV"}, {"X.", "X.RCV"},
        {long80, std::string(76, 'N') + ".RCV"}};
    for (const Case& c : cases) EXPECT_EQ(RecoveryName(c.catalog).str(), c.recovery) << c.catalog;
    EXPECT_EQ(RecoveryName("D:\\CATS\\WORK.CAT", 1).str(), "D:\\CATS\\WORK.RC1");
    EXPECT_EQ(RecoveryName("WORK", 9).str(), "WORK.RC9");
    EXPECT_EQ(RecoveryName(long80, 3).str(), std::string(76, 'N') + ".RC3");
}

class KeepUnsavedChangesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        NewCatalog(Catalog, "CATALOG.CAT");
        InsertChild(MakeNode("RUN1:", 0x18, 0, 0), Catalog.Root);
    }
    // Keeps the catalog with one more volume, as the next run ending would.
    void KeepAs(const std::string& volume) {
        Catalog.Root->Child()->Name = volume;
        ASSERT_TRUE(KeepUnsavedChanges(Catalog));
    }
    void Age(const std::string& name, int seconds) {
        std::filesystem::last_write_time(tmp_ / name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }
    // Reads the recovery file back into Catalog with its companion, as every reader of a
    // catalog opens it; the entry from which the companion differs (0: none), or -1.
    std::int64_t ReadBack(const std::string& name) {
        NewCatalog(Catalog, name);
        std::unique_ptr<plat::FileHandle> in;
        if (plat::OpenHostFile(tmp_ / name, plat::dos::FileMode::Read, false, in) != plat::dos::Result::Ok) return -1;
        HandleSource source(*in);
        OpenedCompanion opened = OpenCompanionOf(tmp_ / name);
        std::optional<HandleSource> companionSource;
        std::optional<companion::Reader> reader;
        if (opened.file) reader.emplace(companionSource.emplace(*opened.file));
        Progress quiet;
        return ReadCatalogText(source, Catalog.Root, quiet, reader ? &*reader : nullptr).companionDiffersFrom;
    }
};

// Runs that end one after another each keep their own file; none replaces another's.
TEST_F(KeepUnsavedChangesTest, EachRunTakesTheFirstFreeName) {
    KeepAs("RUN1:");
    KeepAs("RUN2:");
    KeepAs("RUN3:");
    EXPECT_NE(tmp_.Read("CATALOG.RCV").find("RUN1:"), std::string::npos);
    EXPECT_NE(tmp_.Read("CATALOG.RC1").find("RUN2:"), std::string::npos);
    EXPECT_NE(tmp_.Read("CATALOG.RC2").find("RUN3:"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(tmp_ / "CATALOG.LCK"));
}

// With every name taken, the oldest is replaced.
TEST_F(KeepUnsavedChangesTest, AfterTheNinthTheOldestIsReplaced) {
    for (int n = 0; n < kRecoveryFiles; ++n) {
        const std::string name = RecoveryName("CATALOG.CAT", n).str();
        tmp_.File(name, "run " + std::to_string(n));
        Age(name, 600 - 10 * n);
    }
    Age("CATALOG.RC3", 1000);
    KeepAs("NEWEST:");
    EXPECT_NE(tmp_.Read("CATALOG.RC3").find("NEWEST:"), std::string::npos);
    for (int n = 0; n < kRecoveryFiles; ++n)
        if (n != 3) {
            EXPECT_EQ(tmp_.Read(RecoveryName("CATALOG.CAT", n).str()), "run " + std::to_string(n));
        }
}

// Sets a name's own time (a link's, not its target's) to now - seconds.
void AgeName(const std::string& path, int seconds) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Links planted at all ten names, in a directory others may write (group-writable,
// not sticky): the oldest name by its own time is replaced by a file; no file a link
// points at is written.
TEST_F(KeepUnsavedChangesTest, PlantedLinksAreReplacedNeverTheirTargets) {
    std::filesystem::permissions(tmp_.path(), std::filesystem::perms::group_write, std::filesystem::perm_options::add);
    for (int n = 0; n < kRecoveryFiles; ++n) {
        const std::string name = RecoveryName("CATALOG.CAT", n).str();
        const std::string victim = "victims/V" + std::to_string(n);
        tmp_.File(victim, "victim " + std::to_string(n));
        std::filesystem::create_symlink(tmp_ / victim, tmp_ / name);
        AgeName(tmp_ / name, 600 - 10 * n);
        AgeName(tmp_ / victim, 10 * n);  // by the targets' times V9 would be the oldest
    }
    AgeName(tmp_ / "CATALOG.RC3", 1000);
    KeepAs("NEWEST:");
    for (int n = 0; n < kRecoveryFiles; ++n)
        EXPECT_EQ(tmp_.Read("victims/V" + std::to_string(n)), "victim " + std::to_string(n)) << n;
    EXPECT_FALSE(std::filesystem::is_symlink(tmp_ / "CATALOG.RC3"));
    EXPECT_NE(tmp_.Read("CATALOG.RC3").find("NEWEST:"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(tmp_ / "CATALOG.RC9"));
}

// Each recovery file gets its own companion (CATALOG.RC1.DXI beside CATALOG.RC1), made
// as every save makes one, and its long names come back when it is read.
TEST_F(KeepUnsavedChangesTest, EachRecoveryFileHasItsOwnCompanion) {
    CatalogNode* file = MakeNode("STRAND~1.TXT", 0x20, 10, 0);
    InsertChild(file, Catalog.Root->Child());
    long_names::Set(file, long_names::kName, "Stranded one.txt");
    KeepAs("RUN1:");
    long_names::Set(file, long_names::kName, "Stranded two.txt");
    KeepAs("RUN2:");
    for (const auto& [name, longName] :
         {std::pair{"CATALOG.RCV", "Stranded one.txt"}, std::pair{"CATALOG.RC1", "Stranded two.txt"}}) {
        const std::string catalog = tmp_.Read(name), lines = tmp_.Read(std::string(name) + ".DXI");
        EXPECT_EQ(lines.substr(0, lines.find('\n') + 1),
                  companion::HeaderLine({catalog.size(), static_cast<std::uint32_t>(
                                                             crc32(0, reinterpret_cast<const Bytef*>(catalog.data()),
                                                                   static_cast<uInt>(catalog.size())))}))
            << name;
        EXPECT_NE(lines.find(longName), std::string::npos) << name;
    }
    for (const auto& e : std::filesystem::directory_iterator(tmp_.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with(".dexlo-")) << e.path() << ": nothing left waiting";
    EXPECT_EQ(ReadBack("CATALOG.RC1"), 0);
    ASSERT_NE(Catalog.Root->Child(), nullptr);
    ASSERT_NE(Catalog.Root->Child()->Child(), nullptr);
    EXPECT_EQ(LongNameOf(*Catalog.Root->Child()->Child()), "Stranded two.txt");
}

// A recovery file without long names that takes a name whose stale companion is there
// (a file, or a link someone planted) replaces it with one of its own holding only its
// header, never writing through the link; where none was, it leaves none.
TEST_F(KeepUnsavedChangesTest, AStaleCompanionAtTheNameTakenIsReplaced) {
    const std::string stale = companion::HeaderLine({5, 0}) + "1\t00000000\tOld name.txt\n";
    for (const char* at : {"", "file", "link"}) {
        SCOPED_TRACE(at);
        for (const auto& e : std::filesystem::directory_iterator(tmp_.path())) std::filesystem::remove_all(e.path());
        tmp_.File("CATALOG.RCV", "24        0 0 RUN0:\r\n");
        if (std::string_view(at) == "file") tmp_.File("CATALOG.RC1.DXI", stale);
        if (std::string_view(at) == "link") {
            tmp_.File("victims/V", stale);
            std::filesystem::create_symlink(tmp_ / "victims/V", tmp_ / "CATALOG.RC1.DXI");
        }
        NewCatalog(Catalog, "CATALOG.CAT");
        InsertChild(MakeNode("RUN1:", 0x18, 0, 0), Catalog.Root);
        KeepAs("RUN1:");
        EXPECT_NE(tmp_.Read("CATALOG.RC1").find("RUN1:"), std::string::npos);
        EXPECT_EQ(ReadBack("CATALOG.RC1"), 0);
        if (*at == '\0') {
            EXPECT_FALSE(std::filesystem::exists(tmp_ / "CATALOG.RC1.DXI"));
        } else {
            EXPECT_FALSE(std::filesystem::is_symlink(tmp_ / "CATALOG.RC1.DXI"));
            const std::string catalog = tmp_.Read("CATALOG.RC1");
            EXPECT_EQ(tmp_.Read("CATALOG.RC1.DXI"),
                      companion::HeaderLine({catalog.size(), static_cast<std::uint32_t>(crc32(
                                                                 0, reinterpret_cast<const Bytef*>(catalog.data()),
                                                                 static_cast<uInt>(catalog.size())))}));
        }
        if (std::string_view(at) == "link") {
            EXPECT_EQ(tmp_.Read("victims/V"), stale);
        }
        for (const auto& e : std::filesystem::directory_iterator(tmp_.path()))
            EXPECT_FALSE(e.path().filename().string().starts_with(".dexlo-")) << e.path();
    }
}

class RecoveryNoticeTest : public AppTest {
protected:
    // Gives the file the time now + seconds.
    void Touch(const std::string& name, int seconds) {
        tmp_.File(name, "24        0 0 FFFDISK1:\r\n");
        std::filesystem::last_write_time(tmp_ / name,
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }
};

// At the next start, before the Read box: while the recovery file is not older than
// the catalog it was kept for.
TEST_F(RecoveryNoticeTest, SaysWhereUnsavedChangesWereKeptWhileTheyAreNewest) {
    struct Case {
        const char* param;   // the catalog named on the command line, or none
        int rcvAge, catAge;  // seconds from now; 1 for no such file
        const char* notice;  // empty: none
        int number = 0;      // the recovery file's: .RCV or .RC1 to .RC9
    } cases[] = {
        {nullptr, 0, 1, "Unsaved changes of CATALOG.CAT were kept in CATALOG.RCV"},
        {nullptr, 0, -60, "Unsaved changes of CATALOG.CAT were kept in CATALOG.RCV"},
        {nullptr, -60, 0, ""},
        {nullptr, 1, 0, ""},
        {"work.cat", 0, 1, "Unsaved changes of WORK.CAT were kept in WORK.RCV"},
        {nullptr, 0, 1, "Unsaved changes of CATALOG.CAT were kept in CATALOG.RC1", 1},
    };
    for (const Case& c : cases) {
        ResetSession();  // each case is a run of its own
        std::filesystem::remove_all(tmp_.path());
        std::filesystem::create_directory(tmp_.path());
        std::string stem = c.param ? "WORK" : "CATALOG";
        if (c.rcvAge != 1) Touch(RecoveryName(stem + ".CAT", c.number).str(), c.rcvAge);
        if (c.catAge != 1) Touch(stem + ".CAT", c.catAge);
        ScreenOptions options;
        if (c.param) options.catalog = c.param;
        Typed("x");  // the title screen
        std::string row23, row24;
        bool readBoxFirst = false;
        Check([&] {
            row23 = Row(23);
            row24 = Row(24);
            readBoxFirst = Row(8).find("Read Catalog from disk") != std::string::npos;
        });
        if (*c.notice != '\0') {
            Typed(" ");
            Check([&] { EXPECT_NE(Row(8).find("Read Catalog from disk"), std::string::npos); });
        }
        Typed(plat::kEsc);
        StartUp(session_, options);
        EXPECT_EQ(KeysLeft(), 0u);
        if (*c.notice != '\0') {
            EXPECT_NE(row23.find(c.notice), std::string::npos) << row23;
            EXPECT_NE(row24.find("Previous operation was aborted"), std::string::npos) << row24;
            EXPECT_FALSE(readBoxFirst);
        } else {
            EXPECT_TRUE(readBoxFirst) << "no notice: " << row23;
        }
    }
}

// A link at a recovery name is no recovery file: the start-up notice never names one,
// even when the file it points at is newer than the catalog.
TEST_F(RecoveryNoticeTest, ALinkIsNeverAnnounced) {
    Touch("CATALOG.CAT", -60);
    for (int n = 0; n < kRecoveryFiles; ++n) {
        const std::string victim = "V" + std::to_string(n);
        Touch(victim, 0);
        std::filesystem::create_symlink(tmp_ / victim, tmp_ / RecoveryName("CATALOG.CAT", n).str());
    }
    Typed("x");  // the title screen
    bool readBoxFirst = false;
    Check([&] { readBoxFirst = Row(8).find("Read Catalog from disk") != std::string::npos; });
    Typed(plat::kEsc);
    StartUp(session_, ScreenOptions{});
    EXPECT_TRUE(readBoxFirst);
}

// Two runs ended together: each file is announced, one notice after the other.
TEST_F(RecoveryNoticeTest, EachRecoveryFileIsAnnounced) {
    Touch("CATALOG.RCV", 0);
    Touch("CATALOG.RC1", 0);
    Typed("x");  // the title screen
    std::string first, second;
    Check([&] { first = Row(23); });
    Typed(" ");
    Check([&] { second = Row(23); });
    Typed(" ");
    Check([&] { EXPECT_NE(Row(8).find("Read Catalog from disk"), std::string::npos); });
    Typed(plat::kEsc);
    StartUp(session_, ScreenOptions{});
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_NE(first.find("were kept in CATALOG.RCV"), std::string::npos) << first;
    EXPECT_NE(second.find("were kept in CATALOG.RC1"), std::string::npos) << second;
}

}  // namespace
