// The exit after SIGHUP, SIGTERM or SIGQUIT, each run in a child process that the
// exit ends; the files it leaves are looked at afterwards.
#include "app/signal_exit.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "app/app_test_fixture.h"
#include "platform/dos_api/dos_file.h"
#include "platform/host/host_file.h"
#include "platform/terminal/signals.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/session_test.h"
#include "ui/mem_indicator.h"

namespace {

class SignalExitDeathTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        tmp_.Dir("SUB");
        tmp_.File("CATALOG.CAT", "the old catalog");
        NewCatalog(Catalog, Defaults.CatFilename);
        CatalogNode* volume = MakeNode("DISK1:", kVolumeAttr, 362496);
        InsertChild(volume, Catalog.Root);
        CatalogNode* dir = MakeNode("", 0, 0, 0, "DISK1:");
        InsertChild(dir, volume);
        InsertChild(MakeNode("README.TXT", 0x20, 1234, 4753, "Notes"), dir);
        Catalog.Modified = true;
    }

    // The main menu waits for a key when the signal comes; a scan had left another
    // directory current and a save of the catalog was cut short.
    [[noreturn]] void SignalAtTheMenu(int sig) {
        ArmSignalExit(Catalog);
        (void)plat::dos::ChDir("C:\\SUB");
        plat::dos::TextFile cut;
        (void)cut.Create("C:\\CATALOG.CAT");
        (void)cut.Write(std::string(100000, 'x'));
        Check([sig] { plat::RecordSignal(sig); });
        Typed("v");
        MainMenu(session_);
        _exit(1);
    }

    // Long work reports progress through the memory indicator.
    [[noreturn]] void SignalInLongWork(int sig) {
        ArmSignalExit(Catalog);
        plat::RecordSignal(sig);
        for (int i = 0; i < 16; ++i) ShowMemFree(kBuiltInColors);
        _exit(1);
    }

    // The recovery file cannot be written in full: the write error's message must
    // not wait for a key on a terminal that is gone.
    [[noreturn]] void SignalWithTheDiskFull(int sig) {
        CatalogNode* dir = Catalog.Root->Child()->Child();
        for (int i = 0; i < 2000; ++i) InsertChild(MakeNode("FILE.TXT", 0x20, i, 0, "a comment"), dir);
        plat::CatchSignals();  // as the program does: the limit then fails the write
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &limit);
        SignalAtTheMenu(sig);
    }

    bool TempFilesLeft() const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(tmp_.path()))
            if (e.path().filename().string().rfind(plat::kTempPrefix, 0) == 0) return true;
        return false;
    }
};

const std::string kRecovered =
    "24   362496 0 FFTDISK1:\r\n"
    "0        0 0 TFT\r\nDISK1:\r\n"
    "32     1234 4753 TFFREADME.TXT\r\nNotes\r\n";

TEST_F(SignalExitDeathTest, HangUpKeepsUnsavedChangesInTheRecoveryFile) {
    EXPECT_EXIT(SignalAtTheMenu(SIGHUP), ::testing::ExitedWithCode(128 + SIGHUP), "");
    EXPECT_EQ(tmp_.Read("CATALOG.RCV"), kRecovered);
    EXPECT_EQ(tmp_.Read("CATALOG.CAT"), "the old catalog") << "the save cut short changed nothing";
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SignalExitDeathTest, WithoutChangesNothingIsWritten) {
    Catalog.Modified = false;
    EXPECT_EXIT(SignalAtTheMenu(SIGTERM), ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_FALSE(std::filesystem::exists(tmp_ / "CATALOG.RCV"));
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SignalExitDeathTest, LongWorkActsOnTheSignalToo) {
    EXPECT_EXIT(SignalInLongWork(SIGQUIT), ::testing::ExitedWithCode(128 + SIGQUIT), "");
    EXPECT_EQ(tmp_.Read("CATALOG.RCV"), kRecovered);
}

TEST_F(SignalExitDeathTest, FailedRecoveryWriteNeitherWaitsNorLeavesATemporaryFile) {
    EXPECT_EXIT(SignalWithTheDiskFull(SIGHUP), ::testing::ExitedWithCode(128 + SIGHUP), "");
    EXPECT_FALSE(std::filesystem::exists(tmp_ / "CATALOG.RCV"));
    EXPECT_EQ(tmp_.Read("CATALOG.CAT"), "the old catalog");
    EXPECT_FALSE(TempFilesLeft());
}

}  // namespace
