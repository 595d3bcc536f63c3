/*
 * Checks that key reads skip pasted characters while field reads return them, using a scripted
 * headless console.
 */
#include "platform/terminal/keyboard.h"

#include <gtest/gtest.h>

#include "platform/terminal/headless.h"

namespace {

TEST(Keyboard, KeyReadsDropPastedCharacters) {
    plat::HeadlessConsole& console = plat::UseHeadless();
    console.PushPaste("xyz");
    console.PushTyped("q");
    EXPECT_EQ(plat::ReadKey(), 'q') << "a paste while a menu waits is dropped";

    console.PushPaste("xy");
    console.PushTyped("r");
    plat::FieldKey first = plat::ReadFieldKey();
    EXPECT_EQ(first.ch, 'x');
    EXPECT_TRUE(first.pasted);
    // The look drops y; r is typed and arrives only at a wait, so WaitKeyAvailable fetches and
    // holds it.
    EXPECT_FALSE(plat::KeyPressed()) << "the rest of the paste is no key";
    plat::WaitKeyAvailable();
    plat::FieldKey next = plat::ReadFieldKey();
    EXPECT_EQ(next.ch, 'r');
    EXPECT_FALSE(next.pasted);
    EXPECT_EQ(console.Remaining(), 0u);
}

}  // namespace
