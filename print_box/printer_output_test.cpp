/*
 * Runs the listing output against host files, a full device, shell commands and stalled fifos set
 * as the printer's target, then compares the bytes that arrived and the screen with what is
 * expected. Keys are queued before the call under test, since that call blocks while it waits for
 * one. Check queues a callback that runs at such a wait, before the key that the next Typed
 * supplies is taken; Keys leaves keys waiting from the start. The callback's count and KeysLeft
 * then show how often the message came up and that no key was left over.
 */
#include "print/print.h"
#include "print_box/print_box.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "print/listing_sink.h"
#include "print/print_fixture.h"
#include "tests/support/session_test.h"
#include "tests/support/stalled_fifo.h"

namespace {

class PrinterOutputTest : public PrintTest {
protected:
    std::string Printed() { return HostFileText(lpt_); }
    // The base class is built before this initialiser runs, so tmp_ can be used here.
    std::string lpt_ = tmp_ / "lpt1.prn";
};

// Trailing blanks count: 10 blanks, 17 characters of text and 18 blanks make the 45 columns that
// Text(18, 23, 45) reads back.
const std::string kNotReady23 = "          PRINTER NOT READY                  ";
const std::string kNotReady24 = "... please fix and press any key to continue.";

TEST_F(PrinterOutputTest, PrinterGetsSetUpBytesListingAndFormFeed) {
    // The earlier job has to survive in front of the new one, so this also checks that the target
    // is appended to and not truncated.
    tmp_.File("lpt1.prn", "earlier job\f");
    plat::SetPrinterTarget(lpt_);
    // The literal is split because a hex escape takes every hex digit that follows: "\x1bE" would
    // be read as the single escape 0x1BE.
    PrintState.PrinterSetup =
        "\x1b"
        "E";
    PrintListing(kBuiltInColors, PrintState, List({readme_, game_, sub_}));
    EXPECT_EQ(Printed(),
              "earlier job\f\x1b"
              "E" +
                  Expected("builtin.lst") + "\f");
}

TEST_F(PrinterOutputTest, EmptyListSendsOnlySetUpAndFormFeed) {
    plat::SetPrinterTarget(lpt_);
    PrintState.PrinterSetup = "\x1b@";
    PrintListing(kBuiltInColors, PrintState, List({}));
    EXPECT_EQ(Printed(), "\x1b@\f");
}

// PrinterReady polls the status again after each key other than Esc, so Enter only brings the
// message back. Its exit path clears rows 23 and 24 even when it gives up.
TEST_F(PrinterOutputTest, NotReadyMessageComesBackUntilEsc) {
    plat::SetPrinterTarget("");
    int shown = 0;
    auto message = [&] {
        EXPECT_EQ(Text(18, 23, 45), kNotReady23);
        EXPECT_EQ(Text(18, 24, 45), kNotReady24);
        ++shown;
    };
    Check(message);
    Typed(plat::kEnter);
    Check(message);
    Typed(plat::kEsc);
    PrintListing(kBuiltInColors, PrintState, List({readme_}));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Row(23), std::string(80, ' '));
    EXPECT_EQ(Row(24), std::string(80, ' '));
}

TEST_F(PrinterOutputTest, PrinterThatComesOnlineGetsTheWholeListing) {
    plat::SetPrinterTarget("");
    PrintState.PrinterSetup =
        "\x1b"
        "E";
    // The target changes while the message is up, so the status poll after Enter succeeds. The
    // check comes before the first byte is sent, which is why the set-up bytes arrive too.
    Check([&] { plat::SetPrinterTarget(lpt_); });
    Typed(plat::kEnter);
    PrintListing(kBuiltInColors, PrintState, List({readme_, game_, sub_}));
    EXPECT_EQ(Printed(),
              "\x1b"
              "E" +
                  Expected("builtin.lst") + "\f");
}

// PrinterReady takes the waiting Esc once the status is good but before anything is written, so
// not even the set-up byte goes out.
TEST_F(PrinterOutputTest, EscWaitingBeforeAPrinterWriteStopsIt) {
    plat::SetPrinterTarget(lpt_);
    PrintState.PrinterSetup = "E";
    Keys(plat::kEsc);
    PrintListing(kBuiltInColors, PrintState, List({readme_}));
    EXPECT_EQ(Printed(), "");
}

TEST_F(PrinterOutputTest, EscDuringPrintingStopsWithoutFormFeed) {
    auto console = std::make_unique<PollingConsole>();
    // A ready printer costs one keyboard poll for each sink write, so three polls let three writes
    // through and the fourth meets the Esc.
    console->ArriveAfterPolls(3, plat::kEsc);
    plat::SetConsole(std::move(console));
    plat::SetPrinterTarget(lpt_);
    PrintListing(kBuiltInColors, PrintState, List({readme_}));
    std::string full = Expected("builtin.lst");
    // Three header lines went out; the Esc was seen before the first dash.
    EXPECT_EQ(Printed(), full.substr(0, full.find("----")));
}

// A rejected write is a printer that is not ready: Esc gives up the listing.
TEST_F(PrinterOutputTest, RejectedWriteShowsNotReadyUntilEsc) {
    plat::SetPrinterTarget("/dev/full");
    // /dev/full opens normally and fails only when written to. The status is therefore good here,
    // and the message below comes from RetryNotReady after the rejected write, not from
    // PrinterReady.
    ASSERT_EQ(plat::PrinterStatus() & kPrinterIoError, 0);
    int shown = 0;
    auto message = [&] {
        EXPECT_EQ(Text(18, 23, 45), kNotReady23);
        EXPECT_EQ(Text(18, 24, 45), kNotReady24);
        ++shown;
    };
    Check(message);
    Typed("x");  // retries: rejected again
    Check(message);
    Typed(plat::kEsc);
    PrinterSink printer(kBuiltInColors);
    EXPECT_FALSE(printer.Text("x"));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Row(23), std::string(80, ' '));
}

// A key after the printer was fixed opens its target again and sends the line whole.
TEST_F(PrinterOutputTest, ARetryAfterARejectedWriteReopensAndSendsTheLineAgain) {
    // The printer's open handle stays on /dev/full when the link is pointed elsewhere, so the
    // retry can succeed only if the target is opened again by name.
    const std::string link = tmp_ / "lpt";
    std::filesystem::create_symlink("/dev/full", link);
    plat::SetPrinterTarget(link);
    Check([&] {
        std::filesystem::remove(link);
        std::filesystem::create_symlink(lpt_, link);
    });
    Typed("x");
    PrinterSink printer(kBuiltInColors);
    EXPECT_TRUE(printer.Line("HELLO"));
    EXPECT_EQ(Printed(), "HELLO\r\n");
    EXPECT_EQ(KeysLeft(), 0u);
}

// A printer command that failed while its pipe stayed open (here a child of it holds
// the pipe, so that the listing still goes in) is a printer not ready at the
// listing's end; a key starts the command again and sends the listing again from its
// start.
TEST_F(PrinterOutputTest, AFailedCommandIsNotReadyAndARetrySendsTheListingAgain) {
    const std::string out = tmp_ / "second.prn", ran = tmp_ / "ran";
    // The first run copies its input to descriptor 3, leaves a sleeping child holding the pipe for
    // a second, creates the marker file and exits with 1. A later run finds the marker and copies
    // its input to out.
    plat::SetPrinterTarget("|if [ -e '" + ran + "' ]; then cat > '" + out + "'; else exec 3<&0; sleep 1 <&3 & touch '" +
                           ran + "'; exit 1; fi");
    ASSERT_EQ(plat::PrinterStatus() & kPrinterIoError, 0);  // opened, as at start
    while (!std::filesystem::exists(ran)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The marker appears just before the shell exits, so this gives it time to end. The pause must
    // stay well below the child's one second, or the pipe would close before the listing is
    // written.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // and ended
    int shown = 0;
    Check([&] {
        EXPECT_EQ(Text(18, 23, 45), kNotReady23);
        EXPECT_EQ(Text(18, 24, 45), kNotReady24);
        ++shown;
    });
    Typed("x");
    PrintListing(kBuiltInColors, PrintState, List({readme_, game_, sub_}));
    // The file can be compared only after this, as cat may still be copying until its input is
    // closed.
    plat::SetPrinterTarget("");  // waits for the command
    EXPECT_EQ(shown, 1);
    // What the failed command was sent is lost, so a full listing here proves that the retry began
    // at the first line.
    EXPECT_EQ(HostFileText(out), Expected("builtin.lst") + "\f");
    EXPECT_EQ(KeysLeft(), 0u);
}

// Esc at that message gives the listing up.
TEST_F(PrinterOutputTest, AFailedCommandAndEscGivesUp) {
    // Here the shell dies by a signal instead of exiting with a status, which has to count as a
    // failed command as well.
    plat::SetPrinterTarget("|exec 3<&0; sleep 1 <&3 & kill -9 $$");
    ASSERT_EQ(plat::PrinterStatus() & kPrinterIoError, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int shown = 0;
    Check([&] { shown += Text(18, 23, 45) == kNotReady23; });
    Typed(plat::kEsc);
    PrintListing(kBuiltInColors, PrintState, List({readme_}));
    plat::SetPrinterTarget("");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(KeysLeft(), 0u);
}

// The queue holds four bytes: 0, the scan code, 'x' and Esc. The first and last calls find it
// empty and return false at once.
TEST_F(PrinterOutputTest, EscPressedTakesOneKeyAndNeverWaits) {
    EXPECT_FALSE(EscPressed());
    Keys(plat::ExtKey(plat::scan::Up) + "x" + plat::kEsc);
    EXPECT_FALSE(EscPressed());  // the 0 of the extended key
    EXPECT_FALSE(EscPressed());  // its scan code
    EXPECT_FALSE(EscPressed());
    EXPECT_TRUE(EscPressed());
    EXPECT_FALSE(EscPressed());
}

using std::chrono::milliseconds;

TEST_F(PrinterOutputTest, PrinterThatTakesNothingForTenSecondsIsNotReadyUntilEsc) {
    StalledFifo fifo(tmp_ / "lpt1");
    fifo.Fill();
    plat::SetPrinterTarget(fifo.path());
    int shown = 0;
    auto message = [&] {
        EXPECT_EQ(Text(18, 23, 45), kNotReady23);
        EXPECT_EQ(Text(18, 24, 45), kNotReady24);
        // The time is the same at both messages: after Enter the status poll still reports the
        // error, so no second ten-second wait begins.
        EXPECT_EQ(console_->Now(), milliseconds(10000));
        ++shown;
    };
    Check(message);
    Typed(plat::kEnter);  // retries: still full
    Check(message);
    Typed(plat::kEsc);
    PrintListing(kBuiltInColors, PrintState, List({readme_}));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(fifo.Drain(), std::string(4096, '#')) << "nothing more went out";
    EXPECT_EQ(Row(23), std::string(80, ' '));
}

TEST_F(PrinterOutputTest, StalledPrinterThatCatchesUpGetsTheWholeListing) {
    StalledFifo fifo(tmp_ / "lpt1");
    std::size_t filler = fifo.Fill();
    plat::SetPrinterTarget(fifo.path());
    std::string printed;
    // SendToPrinter stays on the character that timed out until it is taken, so once the filler is
    // gone the listing continues without a lost or doubled byte.
    Check([&] { printed = fifo.Drain(); });  // the printer takes the filler meanwhile
    Typed(plat::kEnter);
    PrintListing(kBuiltInColors, PrintState, List({readme_, game_, sub_}));
    printed += fifo.Drain();
    EXPECT_EQ(printed, std::string(filler, '#') + Expected("builtin.lst") + "\f");
}

TEST_F(PrinterOutputTest, EscWhileThePrinterTakesNothingStopsAtOnce) {
    StalledFifo fifo(tmp_ / "lpt1");
    fifo.Fill();
    plat::SetPrinterTarget(fifo.path());
    // The key ends the wait with a time-out before the ten seconds are up. PrinterReady then finds
    // no I/O error and takes the Esc, so the message is never shown.
    console_->PushAt(milliseconds(3000), plat::kEsc);
    EXPECT_FALSE(PrinterSink(kBuiltInColors).Line("x"));
    EXPECT_EQ(console_->Now(), milliseconds(3000));
    EXPECT_EQ(Row(23), std::string(80, ' ')) << "no not-ready message";
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(PrinterOutputTest, PrintingShowsWhileThePrinterWaits) {
    console_->KeepShown();
    StalledFifo fifo(tmp_ / "lpt1");
    fifo.Fill();
    plat::SetPrinterTarget(fifo.path());
    EntryList list = List({readme_});
    Typed("y");
    // One second is well short of the ten that would bring up the not-ready message, so the screen
    // kept is the one from the wait.
    console_->PushAt(milliseconds(1000), plat::kEsc);  // looked at while the printer waits
    PrintCommand(kBuiltInColors, PrintState, list, 40, 15, Catalog.Name.view(), Defaults.PrintSet);
    // The terminal got the screen of the wait: the box says so, rows 23 and 24 are clear.
    EXPECT_EQ(console_->ShownText(41, 19, 26), "        Printing...       ");
    EXPECT_EQ(console_->ShownText(1, 23, 80), std::string(80, ' '));
    EXPECT_EQ(console_->ShownText(1, 24, 80), std::string(80, ' '));
}

}  // namespace
