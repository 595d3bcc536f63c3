/*
 * Checks the message functions through what they leave on rows 23 and 24 and in the key buffer. A
 * key is queued before each call that shows a message, because the call waits for one. That key
 * stays in the buffer, so most tests read it themselves before the next message, and the last test
 * lets GetKey throw it away. The tables at the top cover the path from a platform result to its
 * number and on to its text.
 */
#include "ui/messages.h"

#include <string>

#include "platform/dos_api/dos.h"
#include "platform/terminal/keyboard.h"
#include "tests/support/screen_test.h"

namespace {

std::string Blank(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

using MessagesTest = ScreenTest;

// The last three codes have no entry in the table: 18, and 1 and 163, which lie just outside the
// listed codes 2 and 162.
TEST_F(MessagesTest, EveryIoText) {
    const std::pair<int, const char*> texts[] = {
        {2, "File not found"},
        {3, "Path not found"},
        {4, "Too many open files"},
        {5, "Access denied"},
        {15, "Invalid drive"},
        {100, "Disk read error"},
        {101, "Disk write error - Disk Full ?"},
        {106, "Improper numeric format"},
        {150, "Disk is write protected"},
        {151, "Unknown unit"},
        {152, "Drive not ready"},
        {153, "Unkown command"},
        {154, "CRC error in data"},
        {155, "Bad drive request structure length"},
        {156, "Disk seek error"},
        {157, "Unknown media type"},
        {158, "Sector not found"},
        {159, "Printer out of paper"},
        {160, "Device write fault"},
        {161, "Device read fault"},
        {162, "Hardware failure"},
        {200, "Division by zero"},
        {18, "Unrecognized Error"},
        {1, "Unrecognized Error"},
        {163, "Unrecognized Error"},
    };
    for (auto [code, text] : texts) EXPECT_EQ(IoErrorText(code), text) << code;
}

// Ties the platform's enum to the numbers that IoErrorText knows, so a changed number shows up
// here as a wrong text.
TEST_F(MessagesTest, EveryPlatformResultHasItsDosNumber) {
    using plat::dos::Result;
    const std::pair<Result, const char*> texts[] = {
        {Result::FileNotFound, "File not found"},
        {Result::PathNotFound, "Path not found"},
        {Result::TooManyOpen, "Too many open files"},
        {Result::AccessDenied, "Access denied"},
        {Result::InvalidDrive, "Invalid drive"},
        {Result::NoMoreFiles, "Unrecognized Error"},
        {Result::ReadError, "Disk read error"},
        {Result::WriteError, "Disk write error - Disk Full ?"},
        {Result::FileNotOpen, "Unrecognized Error"},
        {Result::NotOpenForInput, "Unrecognized Error"},
        {Result::NotOpenForOutput, "Unrecognized Error"},
        {Result::BadNumber, "Improper numeric format"},
        {Result::WriteProtected, "Disk is write protected"},
        {Result::NotReady, "Drive not ready"},
        {Result::CrcError, "CRC error in data"},
        {Result::SeekError, "Disk seek error"},
        {Result::UnknownMedia, "Unknown media type"},
        {Result::SectorNotFound, "Sector not found"},
        {Result::WriteFault, "Device write fault"},
        {Result::ReadFault, "Device read fault"},
        {Result::GeneralFailure, "Hardware failure"},
    };
    // The unqualified Number is found through its argument, whose type belongs to plat::dos.
    for (auto [result, text] : texts) EXPECT_EQ(IoErrorText(plat::dos::Number(result)), text) << Number(result);
    // These four share the fallback text, which would hide a wrong number, so their numbers are
    // compared directly.
    EXPECT_EQ(plat::dos::Number(Result::NoMoreFiles), 18);
    EXPECT_EQ(plat::dos::Number(Result::FileNotOpen), 103);
    EXPECT_EQ(plat::dos::Number(Result::NotOpenForInput), 104);
    EXPECT_EQ(plat::dos::Number(Result::NotOpenForOutput), 105);
}

TEST_F(MessagesTest, CheckIoShowsTheTextInCapitalsCentred) {
    struct Case {
        int code;
        std::string row23;
    };
    // Even lengths fill the row evenly: 30 characters have 25 blanks on each side. The 15 of
    // "DRIVE NOT READY" are padded to 79, and the blank in column 80 makes the right side 33.
    const Case cases[] = {
        {152, Blank(32) + "DRIVE NOT READY" + Blank(33)},
        {153, Blank(33) + "UNKOWN COMMAND" + Blank(33)},
        {101, Blank(25) + "DISK WRITE ERROR - DISK FULL ?" + Blank(25)},
        {18, Blank(31) + "UNRECOGNIZED ERROR" + Blank(31)},
    };
    for (const Case& c : cases) {
        // Fills the row so that the check of row 24 fails unless the old contents are cleared
        // around the prompt.
        plat::WriteDirect(1, 24, std::string(80, 'z'), 0x07);
        Keys("x");
        EXPECT_TRUE(CheckIo(kBuiltInColors, static_cast<plat::dos::Result>(c.code)));  // 153 is no code of ours
        EXPECT_EQ(Row(23), c.row23);
        // The prompt is 42 characters long and starts at column 20, which leaves 19 blanks on each
        // side.
        EXPECT_EQ(Row(24), Blank(19) + " Correct and press any key to continue ..." + Blank(19));
        EXPECT_TRUE(plat::KeyPressed()) << "the key is left for the next GetKey";
        plat::ReadKey();  // takes the key the message left
    }
}

TEST_F(MessagesTest, CheckIoWithoutErrorShowsNothing) {
    // Row 23 must keep this text: a successful result may neither write a message nor clear the
    // menu lines. No key is queued, since nothing waits for one.
    plat::WriteDirect(1, 23, "keep", 0x07);
    EXPECT_FALSE(CheckIo(kBuiltInColors, plat::dos::Result::Ok));
    EXPECT_EQ(Text(1, 23, 4), "keep");
}

TEST_F(MessagesTest, ShowErrorKeepsCaseAndFullWidthTexts) {
    // The lengths lie around the limits of the centring: 79 and 80 get no blanks, and 90 is cut to
    // 80.
    const std::string texts[] = {"Mixed case", std::string(79, 'a'), std::string(80, 'b'), std::string(90, 'c')};
    for (const std::string& t : texts) {
        Keys("x");
        ShowError(kBuiltInColors, t);
        plat::ReadKey();  // takes the key the message left
        // The short text is left out here, as its blanks put it elsewhere on the row; it is
        // checked after the loop.
        if (t.size() >= 79) {
            EXPECT_EQ(Text(1, 23, static_cast<int>(std::min<std::size_t>(t.size(), 80))), t.substr(0, 80));
        }
    }
    Keys("x");
    ShowError(kBuiltInColors, "Mixed case");
    EXPECT_EQ(Row(23), Blank(35) + "Mixed case" + Blank(35));
    // With 35 blanks in front, the capital M is in column 36 and is expected in the highlight
    // colour, the small i after it in the plain text colour.
    EXPECT_EQ(AttrAt(36, 23), Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, MenuHighlights)));  // M
    EXPECT_EQ(AttrAt(37, 23), Attr(Color(kBuiltInColors, MenuBackground), Color(kBuiltInColors, MenuText)));        // i
}

TEST_F(MessagesTest, FixedTexts) {
    Keys("x");
    ShowNoMemory(kBuiltInColors);
    // The message has 36 characters and gets 22 blanks on each side, 80 in all; taking 79 columns
    // leaves 21 on the right.
    EXPECT_EQ(Row(23).substr(0, 79), Blank(22) + "TOO LITTLE MEMORY FOR THIS OPERATION" + Blank(21));
    EXPECT_EQ(Text(20, 24, 42), " Correct and press any key to continue ...");
    plat::ReadKey();  // takes the key the message left

    Keys("x");
    AbortNoMemory(kBuiltInColors);
    EXPECT_EQ(Row(23).substr(0, 79), Blank(22) + "TOO LITTLE MEMORY FOR THIS OPERATION" + Blank(21));
    // The whole row is compared: this prompt has 32 characters and the one shown before had 42, so
    // leftovers of the longer one would be seen.
    EXPECT_EQ(Row(24), Blank(19) + " Previous operation was aborted " + Blank(29));
    plat::ReadKey();  // takes the key the message left

    Keys("x");
    ShowAbortNotice(kBuiltInColors, "Damaged archive");
    // 15 characters with 32 blanks on each side make 79, so column 80 is not part of the message.
    EXPECT_EQ(Row(23).substr(0, 79), Blank(32) + "Damaged archive" + Blank(32));
}

// The x ends the wait but stays in the buffer. GetKey drops it as type-ahead and returns the y, so
// a key meant for the message does not act as a command.
TEST_F(MessagesTest, DismissingKeyIsNotTheNextCommand) {
    Typed("xy");
    ShowError(kBuiltInColors, "Something");
    EXPECT_EQ(GetKey(), 'y');
    EXPECT_EQ(KeysLeft(), 0u);
}

}  // namespace
