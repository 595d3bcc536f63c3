/*
 * Checks when Pump, FlushScreen and Delay send the video buffer on, using a headless console whose
 * clock the tests move; each test calls UseHeadless first and counts presents and time from zero.
 */
#include "platform/terminal/video.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/terminal/headless.h"

namespace {

using std::chrono::milliseconds;

TEST(Pump, ChangedScreenReachesTheTerminalAtMostEvery50Milliseconds) {
    plat::HeadlessConsole& console = plat::UseHeadless();
    console.KeepShown();
    plat::WriteDirect(1, 1, "A", 0x07);
    plat::Pump();  // nothing shown yet: at once
    EXPECT_EQ(console.Presents(), 1);
    EXPECT_EQ(console.ShownText(1, 1, 1), "A");
    plat::WriteDirect(1, 1, "B", 0x07);
    // No time has passed since A was flushed, so B is held back here and at 49 ms; at exactly 50
    // ms it goes out.
    plat::Pump();
    console.Advance(milliseconds(49));
    plat::Pump();
    EXPECT_EQ(console.Presents(), 1);
    console.Advance(milliseconds(1));
    plat::Pump();
    EXPECT_EQ(console.Presents(), 2);
    EXPECT_EQ(console.ShownText(1, 1, 1), "B");
}

TEST(Pump, ScreenWithoutChangesIsNotSentAgain) {
    plat::HeadlessConsole& console = plat::UseHeadless();
    plat::WriteDirect(1, 2, "Mem Free: 1000", 0x07);
    plat::FlushScreen();
    // Each step exceeds the 50 ms limit, so only the unchanged screen can keep the count at 1.
    for (int i = 0; i < 10; ++i) {
        console.Advance(milliseconds(100));
        plat::Pump();
    }
    EXPECT_EQ(console.Presents(), 1);
    plat::GotoXY(5, 5);  // a cursor that moved is a change
    plat::Pump();
    EXPECT_EQ(console.Presents(), 2);
}

TEST(Delay, ShowsTheScreenThenMovesTheClockOn) {
    plat::HeadlessConsole& console = plat::UseHeadless();
    console.KeepShown();
    plat::WriteDirect(1, 1, "tone", 0x07);
    plat::Delay(650);
    // Nothing here calls Pump or FlushScreen, so the text was shown by Delay itself.
    EXPECT_EQ(console.ShownText(1, 1, 4), "tone");
    EXPECT_EQ(console.Now(), milliseconds(650));
}

}  // namespace
