// Signals in a child process each (the handlers stay installed in the process that
// catches them): recorded, not acted on in the handler, served at the next key wait.
#include "platform/signals.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/support/temp_tree.h"

namespace {

bool WakeFdReadable() {
    pollfd p{plat::SignalWakeFd(), POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

// Saves a file larger than the file-size limit over the old one; 0 when the save
// failed as on a full disk and left the old file as it was.
[[noreturn]] void SaveAboveTheFileSizeLimit(const TempTree& tree) {
    plat::CatchSignals();
    plat::dos::MountDrive('D', tree.path());
    rlimit tiny{};
    getrlimit(RLIMIT_FSIZE, &tiny);
    tiny.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &tiny);
    plat::dos::TextFile f;
    (void)f.Create("D:\\CAT.CAT");
    (void)f.Write(std::string(3000, 'x'));
    plat::dos::Result closed = f.Close();
    bool intact = tree.Read("CAT.CAT") == "the old catalog";
    _exit(closed == plat::dos::Result::WriteError && intact ? 0 : 1);
}

TEST(SignalsDeathTest, FileSizeLimitMakesASaveFailLikeAFullDisk) {
    TempTree tree;
    tree.File("CAT.CAT", "the old catalog");
    EXPECT_EXIT(SaveAboveTheFileSizeLimit(tree), ::testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, HandlerRecordsAndTheKeyWaitRunsTheExitOnce) {
    EXPECT_EXIT(
        {
            plat::CatchSignals();
            kill(getpid(), SIGHUP);  // still alive: the handler only records it
            if (plat::PendingSignal() != SIGHUP || !WakeFdReadable()) _exit(1);
            plat::SetSignalExit([](int sig) {
                // A signal meanwhile does not run the exit again.
                plat::RecordSignal(SIGTERM);
                plat::ServePendingSignal();
                plat::EndAfterSignal(sig);
            });
            plat::UseHeadless().PushTyped("x");
            plat::ReadKey();
            _exit(2);
        },
        ::testing::ExitedWithCode(128 + SIGHUP), "");
}

TEST(SignalsDeathTest, SignalBeforeTheExitIsInstalledWaitsForIt) {
    EXPECT_EXIT(
        {
            plat::CatchSignals();
            kill(getpid(), SIGTERM);
            plat::ServePendingSignal();  // nothing installed yet
            if (plat::PendingSignal() != SIGTERM || WakeFdReadable()) _exit(1);
            plat::SetSignalExit(plat::EndAfterSignal);
            plat::KeyPressed();
            _exit(2);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST(SignalsDeathTest, LeftTerminalAnswersEveryKeyWaitWithEsc) {
    EXPECT_EXIT(
        {
            plat::LeaveTerminal();
            bool esc = plat::KeyPressed() && plat::ReadKey() == plat::kEsc[0];
            plat::WaitKeyAvailable();
            _exit(esc && plat::ReadKey() == plat::kEsc[0] ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// SIGINT comes from kill (the screen reads Ctrl+C as a key) and is served as SIGTERM
// is; for a subcommand it is a stop request, then the signal again with its default
// action, so that the status a shell sees is 128 + N.
TEST(SignalsDeathTest, InterruptIsAStopRequestThenEndsByTheSignal) {
    EXPECT_EXIT(
        {
            plat::CatchSignals();
            kill(getpid(), SIGINT);  // still alive: recorded
            if (!plat::StopRequested() || plat::PendingSignal() != SIGINT) _exit(1);
            plat::ReRaise(SIGINT);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

// While the exit keeps unsaved work, a second signal asks nothing to stop.
TEST(SignalsDeathTest, NoStopRequestWhileTheExitRuns) {
    EXPECT_EXIT(
        {
            plat::CatchSignals();
            plat::SetSignalExit([](int sig) {
                plat::RecordSignal(SIGTERM);
                _exit(plat::StopRequested() ? 1 : 128 + sig);
            });
            plat::RecordSignal(SIGHUP);
            plat::ServePendingSignal();
            _exit(2);
        },
        ::testing::ExitedWithCode(128 + SIGHUP), "");
}

}  // namespace
