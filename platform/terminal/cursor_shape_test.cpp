/*
 * Checks the cursor codes against the terminfo entries of three terminals, two that can set the
 * shape and one that cannot, loading each entry in turn.
 */
#include "platform/terminal/cursor_shape.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

namespace {

struct ShapeCase {
    const char* term;
    const char* underline;
    const char* restore;
};

TEST(CursorShape, UnderlineWhereTerminfoCanSetItAndTheDefaultBack) {
    const ShapeCase cases[] = {
        {"xterm-256color", "\x1b[4 q", "\x1b[2 q"},
        {"tmux-256color", "\x1b[4 q", "\x1b[2 q"},
        {"linux", "", ""},  // no Ss: nothing is sent
    };
    for (const ShapeCase& c : cases) {
        int status = 0;
        // With a status pointer, setupterm returns an error for an unknown terminal instead of
        // ending the process.
        if (setupterm(c.term, STDERR_FILENO, &status) != OK) {
            ADD_FAILURE() << c.term << " is not in terminfo";
            continue;
        }
        EXPECT_EQ(plat::UnderlineCursorCode(), c.underline) << c.term;
        EXPECT_EQ(plat::DefaultCursorCode(), c.restore) << c.term;
        del_curterm(cur_term);
        // del_curterm has freed the entry, so the pointer must not outlive it.
        cur_term = nullptr;
    }
}

}  // namespace
