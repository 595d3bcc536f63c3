// The real binary in a real terminal: tmux at 80 x 25, read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/temp_tree.h"

namespace {

// Runs a shell command and returns its standard output.
std::string Output(const std::string& command) {
    std::string out;
    // Only standard output is read, so a caller that wants error text adds 2>&1. A command that
    // cannot be started gives an empty string.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // Waits for the command to end. Its status is dropped, which is why some callers append an
        // echo of $?.
        pclose(p);
    }
    return out;
}

// Without tmux the shell returns a nonzero status, and the tests skip instead of failing.
bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// One tmux server of its own per test, running Dexlo through a small script that
// keeps the pane (and what Dexlo left on it) after Dexlo has ended.
class Terminal {
public:
    Terminal(const TempTree& dir, int cols, int rows, const std::string& env = "") : dir_(dir) {
        // Process id and counter together give each terminal its own socket, so parallel test runs
        // do not meet and kill-server ends only this one.
        static int count = 0;
        socket_ = "dexlo-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        // Error output goes to a file to keep it off the screen under test. The status is written
        // only after the program has ended, and the sleep holds the pane open, since tmux closes a
        // pane whose command is done.
        dir.File("run.sh",
                 "cd \"$(dirname \"$0\")\"\n"
                 "export LANG=C.UTF-8 TERM=screen-256color\n"
                 "env " + env + " '" DEXLO_BINARY "' 2>stderr.txt\n"
                 "echo $? >status.txt\n"
                 "exec sleep 600\n");
        // The session is detached, with no client to give it a size, so the size is set here.
        Tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " 'sh " +
             (dir / "run.sh") + "'");
    }
    ~Terminal() { Tmux("kill-server"); }

    // tmux's own errors are discarded; a failed command looks like empty output.
    std::string Tmux(const std::string& command) const {
        return Output("tmux -L " + socket_ + " " + command + " 2>/dev/null");
    }
    std::string Screen() const { return Tmux("capture-pane -p"); }
    // The text passes through the shell to send-keys, which takes a name such as Escape as that
    // key and other words as typed characters.
    void Send(const std::string& keys) const { Tmux("send-keys " + keys); }
    std::string Cursor() const { return Tmux("display -p '#{cursor_x},#{cursor_y}'"); }

    // Waits until the screen shows text; false after a few seconds.
    bool WaitFor(const std::string& text) const {
        // 200 tries 25 ms apart, so about 5 seconds plus the time the captures take.
        for (int i = 0; i < 200; ++i) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ADD_FAILURE() << "not on the screen: " << text << "\n" << Screen();
        return false;
    }
    // The exit status of Dexlo once it has ended; -1 if it has not.
    int Status() const {
        for (int i = 0; i < 200; ++i) {
            std::string s = HostFileText(dir_ / "status.txt");
            // An empty file means the shell has created it but not yet written the number, so it
            // counts as still running.
            if (!s.empty()) return std::atoi(s.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return -1;
    }

private:
    // Held by reference: the tree must be declared before the Terminal, so that the server is
    // killed before its directory is removed.
    const TempTree& dir_;
    std::string socket_;
};

// Rows count from 1. A row past the end gives the same empty string as a blank one, and
// capture-pane drops trailing blanks, so expected lines are not padded.
std::string Line(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    for (int i = 1; i <= row && std::getline(in, line); ++i) {
        if (i == row) return line;
    }
    return "";
}

TEST(EndToEnd, TitleScreenMainMenuAndExit) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir;
    Terminal t(dir, 80, 25);
    ASSERT_TRUE(t.WaitFor("Press any key to continue"));
    std::string title = t.Screen();
    EXPECT_EQ(Line(title, 17).substr(0, 9), "  Notice:");
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(Line(title, 3).rfind(std::string(24, ' ') + "╔═══╗", 0), 0u) << Line(title, 3);
    t.Send("x");
    ASSERT_TRUE(t.WaitFor("Read Catalog from disk"));
    EXPECT_NE(t.Screen().find("CATALOG.CAT"), std::string::npos);
    t.Send("Escape");
    ASSERT_TRUE(t.WaitFor("<ESC> to quit"));
    std::string menu = t.Screen();
    EXPECT_EQ(Line(menu, 23), "  View  Update  Delete-volumes  Set-defaults");
    EXPECT_NE(Line(menu, 2).find("Mem Free: 6710"), std::string::npos);
    t.Send("Escape");
    ASSERT_TRUE(t.WaitFor("EXIT TO DOS"));
    EXPECT_NE(t.Screen().find("Confirm: (Y/N)?"), std::string::npos);
    t.Send("y");
    // Waits for the program to end, so the screen captured next is the one it left behind.
    EXPECT_EQ(t.Status(), 0);
    std::string after = t.Screen();
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(Line(after, row), "") << "row " << row;
    EXPECT_EQ(t.Cursor(), "0,0\n");
    EXPECT_EQ(HostFileText(dir / "stderr.txt"), "");
}

TEST(EndToEnd, UnchangedScreenSendsNothing) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    TempTree dir;
    Terminal t(dir, 80, 25);
    ASSERT_TRUE(t.WaitFor("Press any key to continue"));
    t.Send("x");
    ASSERT_TRUE(t.WaitFor("Read Catalog from disk"));
    t.Send("Escape");
    ASSERT_TRUE(t.WaitFor("<ESC> to quit"));
    // Recording starts only when the menu is already up, so its first painting is not counted.
    t.Tmux("pipe-pane -o 'cat >> " + (dir / "sent.txt") + "'");
    // This key changes nothing that could be waited for. Keys are taken in order, so once the exit
    // box shows, the redraw is over too.
    t.Send("q");  // redraws the menu as it stands
    t.Send("Escape");
    ASSERT_TRUE(t.WaitFor("EXIT TO DOS"));
    t.Tmux("pipe-pane");
    std::string sent = HostFileText(dir / "sent.txt");
    // A full repaint would send at least the 2000 cells of an 80 x 25 screen, well above this
    // limit.
    EXPECT_LT(sent.size(), 600u) << "only the exit box is painted";
    EXPECT_EQ(sent.find("View"), std::string::npos) << "the menu line is not sent again";
    t.Send("y");
    EXPECT_EQ(t.Status(), 0);
}

TEST(EndToEnd, RefusedBeforeTouchingTheScreen) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    // Two screens that are too small, one of them by a single row, then two bad environment values
    // on a screen that is large enough.
    struct { int cols, rows; const char* env; const char* message; } cases[] = {
        {70, 20, "", "80 x 25"},
        {80, 24, "", "80 x 25"},
        {80, 25, "DEXLO_HEAP=lots", "DEXLO_HEAP"},
        {80, 25, "DEXLO_DRIVES=nonsense", "DEXLO_DRIVES"},
    };
    for (const auto& c : cases) {
        TempTree dir;
        Terminal t(dir, c.cols, c.rows, c.env);
        EXPECT_EQ(t.Status(), 1) << c.message;
        std::string message = HostFileText(dir / "stderr.txt");
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // One newline means one line of message, with no usage text or second error after it.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_EQ(t.Screen().find_first_not_of(" \n"), std::string::npos) << "the screen is untouched";
    }
}

TEST(EndToEnd, HelpVersionAndNoTerminal) {
    const std::string bin = "'" DEXLO_BINARY "'";
    // Error output is not merged here, so the help must come on standard output.
    std::string help = Output(bin + " --help; echo status=$?");
    EXPECT_EQ(help.rfind("Usage: dexlo [--drive L=PATH]", 0), 0u) << help;
    EXPECT_NE(help.find("DEXLO_HEAP"), std::string::npos);
    EXPECT_NE(help.find("status=0"), std::string::npos);
    std::string version = Output(bin + " --version; echo status=$?");
    EXPECT_EQ(version, "dexlo " DEXLO_VERSION "\nstatus=0\n");
    // Input is /dev/null and output is a pipe, so neither is a terminal.
    std::string none = Output(bin + " </dev/null 2>&1; echo status=$?");
    EXPECT_NE(none.find("needs a terminal"), std::string::npos) << none;
    EXPECT_NE(none.find("status=1"), std::string::npos) << none;
    // A bad option ends with status 2, which sets it apart from the 1 of a start that is refused.
    std::string bad = Output(bin + " --drive nonsense 2>&1; echo status=$?");
    EXPECT_NE(bad.find("--drive needs L=PATH"), std::string::npos) << bad;
    EXPECT_NE(bad.find("status=2"), std::string::npos) << bad;
}

}  // namespace
