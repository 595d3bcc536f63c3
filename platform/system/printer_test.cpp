/*
 * Runs LPT1 against real files, pipes and FIFOs and checks the status bytes it returns. The
 * printer is one global object, so each test sets its own target and the fixture closes it
 * afterwards. Setting a target opens nothing; the first status check or write does. Tests of
 * waiting install a headless console, whose clock replaces real time, so ten seconds pass without
 * delay.
 */
#include <gtest/gtest.h>

#include <thread>

#include <chrono>
#include <string>

#include "platform/system/system.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "tests/support/stalled_fifo.h"
#include "tests/support/temp_tree.h"

namespace {

using std::chrono::milliseconds;

// Statuses are dropped, so this suits only targets that take every character.
void Send(std::string_view text) {
    for (char c : text) plat::PrinterWrite(static_cast<std::uint8_t>(c));
}

class PrinterTest : public ::testing::Test {
protected:
    // Runs before tmp_ is destroyed, so the target is closed while its directory still exists.
    void TearDown() override { plat::SetPrinterTarget(""); }
    TempTree tmp_;
};

TEST_F(PrinterTest, FileTargetIsAppendedTo) {
    tmp_.File("lpt1.prn", "old\f");
    plat::SetPrinterTarget(tmp_ / "lpt1.prn");
    // 0x90 is not busy (0x80) plus selected (0x10).
    EXPECT_EQ(plat::PrinterStatus(), 0x90);
    Send("AB\r\n");
    EXPECT_EQ(plat::PrinterWrite('\f'), 0x90);
    EXPECT_EQ(HostFileText(tmp_ / "lpt1.prn"), "old\fAB\r\n\f");
}

TEST_F(PrinterTest, UnsetOrUnopenableIsNotReady) {
    plat::SetPrinterTarget("");
    EXPECT_NE(plat::PrinterStatus() & 0x08, 0);
    EXPECT_NE(plat::PrinterWrite('x') & 0x08, 0);
    // Opening creates a missing file but not a missing directory, so this cannot succeed.
    plat::SetPrinterTarget(tmp_ / "no-such-dir/lpt1.prn");
    EXPECT_NE(plat::PrinterStatus() & 0x08, 0);
}

TEST_F(PrinterTest, TargetThatAppearsLaterComesOnLine) {
    plat::SetPrinterTarget(tmp_ / "later/lpt1.prn");
    EXPECT_NE(plat::PrinterStatus() & 0x08, 0);
    tmp_.Dir("later");
    EXPECT_EQ(plat::PrinterStatus(), 0x90);
}

TEST_F(PrinterTest, RejectedWriteLosesSelected) {
    // This device opens normally but fails each write for lack of space, which leaves 0x80 alone.
    // The later status check keeps that, as only another write or a close clears the failure.
    plat::SetPrinterTarget("/dev/full");
    EXPECT_EQ(plat::PrinterStatus(), 0x90);
    EXPECT_EQ(plat::PrinterWrite('x') & 0x18, 0);  // not selected, no I/O error
    EXPECT_EQ(plat::PrinterStatus() & 0x10, 0);
}

TEST_F(PrinterTest, PipeTargetFeedsTheCommand) {
    std::string out = tmp_ / "piped.txt";
    plat::SetPrinterTarget("|cat > '" + out + "'");
    EXPECT_EQ(plat::PrinterStatus(), 0x90);
    Send("listing\r\n");
    plat::SetPrinterTarget("");  // closing waits for the command
    EXPECT_EQ(HostFileText(out), "listing\r\n");
}

TEST_F(PrinterTest, PipeToAnEndedCommandFailsWithoutASignal) {
    plat::SetPrinterTarget("|exit 0");
    std::uint8_t status = 0x90;
    // The pipe may take characters until the shell has ended; after that a write fails and
    // selected drops. The count only keeps a broken printer from looping forever.
    for (int i = 0; i < 200000 && (status & 0x10); ++i) status = plat::PrinterWrite('x');
    EXPECT_EQ(status & 0x10, 0);
}

// A command that ended badly is told once; one that ended well, or runs, is not.
TEST_F(PrinterTest, AFailedCommandIsToldAtTheListingsEnd) {
    struct Case {
        const char* command;
        bool failed;
    } cases[] = {{"|exit 0", false}, {"|exit 3", true}, {"|kill -9 $$", true}};
    for (const Case& c : cases) {
        plat::SetPrinterTarget(c.command);
        // This starts the command; without it there would be no child to ask about.
        plat::PrinterStatus();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // ended by now
        EXPECT_EQ(plat::PrinterCommandFailed(), c.failed) << c.command;
        // The first call reaped the child and forgot it, so the second has nothing to report.
        EXPECT_FALSE(plat::PrinterCommandFailed()) << c.command;
    }
    // cat waits for input while the pipe is open, so it is surely still running; clearing the
    // target closes the pipe and lets it end.
    plat::SetPrinterTarget("|cat");
    plat::PrinterStatus();
    EXPECT_FALSE(plat::PrinterCommandFailed());
    plat::SetPrinterTarget("");
}

// Writes until a character is not taken; the status of that write.
std::uint8_t WriteUntilRefused() {
    std::uint8_t status = 0x90;
    for (int i = 0; i < 100000 && status == 0x90; ++i) status = plat::PrinterWrite('x');
    return status;
}

TEST_F(PrinterTest, TenSecondsWithoutProgressMakeThePrinterNotReadyUntilItTakesMore) {
    plat::HeadlessConsole& console = plat::UseHeadless();
    console.KeepShown();
    StalledFifo fifo(tmp_ / "lpt1");
    plat::SetPrinterTarget(fifo.path());
    plat::WriteDirect(1, 20, "Printing...", 0x07);
    // The FIFO fills, then the wait runs out: 0x01 and 0x08 together.
    EXPECT_EQ(WriteUntilRefused(), 0x09);  // time-out and I/O error
    EXPECT_EQ(console.Now(), milliseconds(10000));
    EXPECT_EQ(console.ShownText(1, 20, 11), "Printing...") << "the screen is shown while the printer waits";
    EXPECT_EQ(plat::PrinterStatus(), 0x09);
    // Just the characters accepted before the stall are there; the refused one was not queued.
    EXPECT_EQ(fifo.Drain().size(), 4096u);
    // The status check itself notices that there is room again and ends the stall, without a
    // write.
    EXPECT_EQ(plat::PrinterStatus(), 0x90);
    EXPECT_EQ(plat::PrinterWrite('y'), 0x90);
    EXPECT_EQ(fifo.Drain(), "y");
}

TEST_F(PrinterTest, KeyEndsTheWaitWithTheCharacterNotTaken) {
    plat::HeadlessConsole& console = plat::UseHeadless();
    StalledFifo fifo(tmp_ / "lpt1");
    fifo.Fill();
    plat::SetPrinterTarget(fifo.path());
    console.PushAt(milliseconds(3000), "q");
    EXPECT_EQ(plat::PrinterWrite('x'), 0x01);
    EXPECT_EQ(console.Now(), milliseconds(3000));
    // The wait only looks for a key and leaves it to be read by the caller.
    ASSERT_TRUE(plat::KeyPressed());
    EXPECT_EQ(plat::ReadKey(), 'q');
    EXPECT_EQ(plat::PrinterStatus(), 0x90) << "a key is no time-out of the printer";
}

TEST_F(PrinterTest, ExitWaitsTwoSecondsAtMostForThePrinterCommand) {
    plat::HeadlessConsole& console = plat::UseHeadless();
    // sleep never reads its input, so closing the pipe does not end it and the wait must run to
    // its limit. The child is looked at every 20 ms, hence the small margin above 2000.
    plat::SetPrinterTarget("|exec sleep 3");
    ASSERT_EQ(plat::PrinterStatus(), 0x90);
    plat::ReleasePrinter();
    EXPECT_GE(console.Now(), milliseconds(2000));
    EXPECT_LT(console.Now(), milliseconds(2100));
    EXPECT_NE(plat::PrinterStatus() & 0x08, 0) << "no printer after it";
}

}  // namespace
