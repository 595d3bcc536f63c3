/*
 * Runs the LPT1 functions against real host targets (a temporary file, a missing directory,
 * /dev/full, shell commands) and checks the status byte they return. The printer is a single state
 * shared by the whole process, so the fixture clears the target after each test. 0x90 is the ready
 * byte: 0x80 not busy plus 0x10 selected.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"
#include "tests/support/temp_tree.h"

namespace {

void Send(std::string_view text) {
    for (char c : text) plat::PrinterWrite(static_cast<std::uint8_t>(c));
}

class PrinterTest : public ::testing::Test {
protected:
    void TearDown() override { plat::SetPrinterTarget(""); }
    TempTree tmp_;
};

TEST_F(PrinterTest, FileTargetIsAppendedTo) {
    tmp_.File("lpt1.prn", "old\f");
    plat::SetPrinterTarget(tmp_ / "lpt1.prn");
    EXPECT_EQ(plat::PrinterStatus(), 0x90);
    Send("AB\r\n");
    EXPECT_EQ(plat::PrinterWrite('\f'), 0x90);
    EXPECT_EQ(HostFileText(tmp_ / "lpt1.prn"), "old\fAB\r\n\f");
}

TEST_F(PrinterTest, UnsetOrUnopenableIsNotReady) {
    plat::SetPrinterTarget("");
    EXPECT_NE(plat::PrinterStatus() & 0x08, 0);
    EXPECT_NE(plat::PrinterWrite('x') & 0x08, 0);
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
    plat::SetPrinterTarget("/dev/full");
    EXPECT_EQ(plat::PrinterStatus(), 0x90);
    EXPECT_EQ(plat::PrinterWrite('x') & 0x18, 0);  // not selected, no I/O error
    // The descriptor is still open, so asking the status reopens nothing; the rejection stays
    // until a write succeeds or a target is set.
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
    // Early writes can succeed while the shell still holds the read end. The loop runs until one
    // is refused, and the bound ends it if none is.
    for (int i = 0; i < 200000 && (status & 0x10); ++i) status = plat::PrinterWrite('x');
    EXPECT_EQ(status & 0x10, 0);
}

}  // namespace
