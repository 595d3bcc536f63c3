#include "platform/terminal/terminal_console.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/terminal/cursor_shape.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/signals.h"

namespace plat {
namespace {

// --- Resize notices: the signal handler only writes a byte to a pipe ------------
volatile sig_atomic_t g_winchWriteFd = -1;

void OnWinch(int) {
    int saved = errno;
    if (g_winchWriteFd >= 0) {
        char c = 1;
        if (write(g_winchWriteFd, &c, 1) < 0) {
        }
    }
    errno = saved;
}

// --- Standard input as a byte source --------------------------------------------
class StdinSource : public KeyByteSource {
public:
    int Next(int timeoutMs) override {
        if (pos_ == len_ && !Fill(timeoutMs)) return -1;
        return buf_[pos_++];
    }
    // A byte can be had without waiting.
    bool Ready() { return pos_ < len_ || Fill(0); }
    bool HungUp() const { return hungUp_; }

private:
    bool Fill(int timeoutMs) {
        if (hungUp_) return false;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        ssize_t n = read(STDIN_FILENO, buf_, sizeof buf_);
        if (n > 0) {
            len_ = static_cast<std::size_t>(n);
            pos_ = 0;
            return true;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) hungUp_ = true;
        return false;
    }

    unsigned char buf_[256];
    std::size_t len_ = 0, pos_ = 0;
    bool hungUp_ = false;
};

// --- Terminfo strings written after endwin, with their padding handled ----------
std::string* g_sink = nullptr;
int PutToSink(int c) {
    g_sink->push_back(static_cast<char>(c));
    return c;
}
// tigetstr gives nullptr for a capability the terminal lacks and (char*)-1 for a name
// that is no string capability.
bool IsStringCap(const char* s) {
    return s != nullptr &&
           s != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr): terminfo's own mark
}
void Emit(std::string& out, const char* s) {
    if (!IsStringCap(s)) return;
    g_sink = &out;
    tputs(s, 1, PutToSink);
    g_sink = nullptr;
}
void EmitCap(std::string& out, const char* name) { Emit(out, tigetstr(name)); }
void EmitMove(std::string& out, int row, int col) {
    char* cup = tigetstr("cup");
    if (!IsStringCap(cup)) return;
    Emit(out, tiparm(cup, row, col));
}
void WriteAll(const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Asks the terminal to bracket pasted text (or to stop), so that a paste can be told
// from typing. Terminals that do not know the mode ignore it.
void EmitBracketedPaste(std::string& out, bool on) {
    const char* cap = tigetstr(on ? "BE" : "BD");
    if (IsStringCap(cap))
        Emit(out, cap);
    else
        out += on ? "\x1b[?2004h" : "\x1b[?2004l";
}

// Empties a terminfo string in the copy ncurses itself reads.
void BlankCap(const char* name) {
    char* s = tigetstr(name);
    if (IsStringCap(s)) s[0] = '\0';
}

// A PC program has one screen: Dexlo stays on the terminal's main screen instead of
// the alternate one, so that the DOS shell starts below what Dexlo showed and the
// screen left at exit is the one the user sees. newterm has queued the switch
// already: a first refresh sends it, leaving at once undoes it, and the emptied
// strings keep endwin and the return from the DOS shell from switching again.
void StayOnMainScreen() {
    std::string leave;
    EmitCap(leave, "rmcup");
    BlankCap("smcup");
    BlankCap("rmcup");
    wrefresh(stdscr);
    WriteAll(leave);
}

// The main screen still shows what the shell printed before the start, while ncurses
// takes it for cleared: it is cleared, so that no row keeps the shell's text. And
// pastes are to come bracketed from now on, and the cursor is an underline.
void TakeOverMainScreen() {
    std::string out;
    EmitCap(out, "sgr0");
    EmitCap(out, "clear");
    EmitBracketedPaste(out, true);
    out += UnderlineCursorCode();
    WriteAll(out);
}

// UTF-8 output needs a UTF-8 locale; terminals are taken to speak UTF-8.
void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// PC colour numbers 0-7 (blue is 1, red is 4) as curses colours (red is 1, blue 4).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class Palette { Mono, Eight, Sixteen };

class TerminalConsole : public Console {
public:
    ~TerminalConsole() override { Stop(); }
    bool Start(std::string& error);

    void Present(const Cell* cells, int cursorCol, int cursorRow, bool cursorVisible) override;
    bool KeyWaiting() override;
    KeyByte WaitKeyByte() override;
    void Bell() override { beep(); }
    void Suspend() override;
    void Resume() override;
    void WaitForKeyOr(int fd, short events, std::chrono::milliseconds time) override;

private:
    void SetUpColours();
    void Paint(int col, int row, Cell c);
    void Repaint();
    void CheckResize();
    void WaitForInput(int fd, short events, int timeoutMs);
    [[noreturn]] void TerminalGone();
    void Stop();

    SCREEN* screen_ = nullptr;
    Palette palette_ = Palette::Mono;
    Cell shown_[kScreenRows * kScreenCols];  // what the terminal shows now
    bool valid_ = false;                     // false: repaint every row
    int cursorCol_ = 1, cursorRow_ = 1;
    bool cursorVisible_ = false;
    int cursorState_ = -1;       // last curs_set value
    std::vector<KeyByte> keys_;  // decoded PC key bytes not yet taken
    std::size_t keyPos_ = 0;
    StdinSource input_;
    KeyDecoder decoder_;
    int winchPipe_[2] = {-1, -1};
    struct sigaction oldWinch_ {};
    bool suspended_ = false;
};

bool TerminalConsole::Start(std::string& error) {
    UseUtf8Locale();
    if (pipe(winchPipe_) != 0) {
        error = "cannot set up the terminal: " + std::string(std::strerror(errno));
        return false;
    }
    for (int fd : winchPipe_) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    g_winchWriteFd = winchPipe_[1];
    // Installed before ncurses starts, so that ncurses keeps its own handler out.
    struct sigaction sa {};
    sa.sa_handler = OnWinch;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, &oldWinch_);

    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        error = "cannot use this terminal (check TERM)";
        Stop();
        return false;
    }
    set_term(screen_);
    StayOnMainScreen();
    TakeOverMainScreen();

    raw();  // Ctrl+C, Ctrl+S and Ctrl+Z are keys, not signals or flow control
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    keypad(stdscr, FALSE);
    typeahead(-1);
    scrollok(stdscr, FALSE);
    SetUpColours();
    clearok(curscr, TRUE);
    return true;
}

void TerminalConsole::SetUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 1 + 16 * 8) {
        palette_ = Palette::Sixteen;
        for (short fg = 0; fg < 16; ++fg)
            for (short bg = 0; bg < 8; ++bg) init_pair(static_cast<short>(1 + fg * 8 + bg), fg, bg);
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        // Pair 0 is fixed, so black on black has no pair of its own (see Paint).
        palette_ = Palette::Eight;
        for (short fg = 0; fg < 8; ++fg)
            for (short bg = 0; bg < 8; ++bg)
                if (fg != 0 || bg != 0) init_pair(static_cast<short>(fg * 8 + bg), fg, bg);
    }
}

void TerminalConsole::Paint(int col, int row, Cell c) {
    int fg = c.attr & 0x0F, bg = (c.attr >> 4) & 0x07;
    attr_t attrs = (c.attr & 0x80) ? A_BLINK : A_NORMAL;
    wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(c.ch)), 0};
    short pair = 0;
    switch (palette_) {
        case Palette::Sixteen:
            pair = static_cast<short>(1 + (kPcToCurses[fg & 7] + (fg & 8)) * 8 + kPcToCurses[bg]);
            break;
        case Palette::Eight: {
            // Bright colours become bold; black on black is a blank.
            short f = kPcToCurses[fg & 7], b = kPcToCurses[bg];
            if (fg & 8) attrs |= A_BOLD;
            if (f == COLOR_BLACK && b == COLOR_BLACK) {
                f = COLOR_WHITE;
                if (!(fg & 8)) glyph[0] = L' ';
                attrs &= ~A_BOLD;
            }
            pair = static_cast<short>(f * 8 + b);
            break;
        }
        case Palette::Mono:
            if (fg & 8) attrs |= A_BOLD;
            if (bg != 0) attrs |= A_REVERSE;
            break;
    }
    cchar_t cc;
    setcchar(&cc, glyph, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

void TerminalConsole::Present(const Cell* cells, int cursorCol, int cursorRow, bool cursorVisible) {
    if (suspended_ || screen_ == nullptr) return;
    bool changed = false;
    for (int row = 1; row <= kScreenRows; ++row) {
        const Cell* now = cells + std::ptrdiff_t{row - 1} * kScreenCols;
        Cell* was = shown_ + std::ptrdiff_t{row - 1} * kScreenCols;
        int first = 0, last = kScreenCols - 1;
        if (valid_) {
            auto same = [&](int i) { return now[i].ch == was[i].ch && now[i].attr == was[i].attr; };
            while (first <= last && same(first)) ++first;
            while (last >= first && same(last)) --last;
            if (first > last) continue;
        }
        for (int i = first; i <= last; ++i) {
            Paint(i + 1, row, now[i]);
            was[i] = now[i];
        }
        changed = true;
    }
    valid_ = true;
    bool cursorMoved = cursorCol != cursorCol_ || cursorRow != cursorRow_ || cursorVisible != cursorVisible_;
    cursorCol_ = cursorCol;
    cursorRow_ = cursorRow;
    cursorVisible_ = cursorVisible;
    if (!changed && !cursorMoved) return;
    int state = cursorVisible ? 1 : 0;
    if (state != cursorState_) {
        curs_set(state);
        cursorState_ = state;
    }
    wmove(stdscr, cursorRow - 1, cursorCol - 1);
    wrefresh(stdscr);
}

void TerminalConsole::Repaint() {
    valid_ = false;
    clearok(curscr, TRUE);
    cursorState_ = -1;
    Present(shown_, cursorCol_, cursorRow_, cursorVisible_);
}

void TerminalConsole::CheckResize() {
    if (winchPipe_[0] < 0 || suspended_) return;
    char drain[64];
    bool resized = false;
    while (read(winchPipe_[0], drain, sizeof drain) > 0) resized = true;
    if (!resized) return;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
    Repaint();
}

bool TerminalConsole::KeyWaiting() {
    CheckResize();
    while (keyPos_ >= keys_.size()) {
        keys_.clear();
        keyPos_ = 0;
        if (!decoder_.HasPending() && !input_.Ready()) {
            if (input_.HungUp()) TerminalGone();
            return false;
        }
        std::string typed, pasted;
        decoder_.Decode(input_, 0, typed, pasted);
        for (char c : typed) keys_.push_back(KeyByte{static_cast<std::uint8_t>(c), KeySource::Typed});
        for (char c : pasted) keys_.push_back(KeyByte{static_cast<std::uint8_t>(c), KeySource::Pasted});
    }
    return true;
}

// A key, a resize, fd ready or a signal: KeyWaiting and the caller sort out which.
void TerminalConsole::WaitForInput(int fd, short events, int timeoutMs) {
    pollfd p[4] = {{STDIN_FILENO, POLLIN, 0}, {winchPipe_[0], POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}, {fd, events, 0}};
    poll(p, fd >= 0 ? 4 : 3, timeoutMs);
}

KeyByte TerminalConsole::WaitKeyByte() {
    while (!KeyWaiting()) {
        ServePendingSignal();
        WaitForInput(-1, 0, -1);
    }
    return keys_[keyPos_++];
}

void TerminalConsole::WaitForKeyOr(int fd, short events, std::chrono::milliseconds time) {
    if (KeyWaiting()) return;
    WaitForInput(fd, events, PollTimeout(time));
}

void TerminalConsole::Suspend() {
    if (screen_ == nullptr || suspended_) return;
    def_prog_mode();
    endwin();
    // endwin leaves the cursor at the bottom; the program's cursor is where the
    // child's output is to start. The child gets the terminal's pastes as they come.
    std::string out;
    EmitBracketedPaste(out, false);
    EmitMove(out, cursorRow_ - 1, cursorCol_ - 1);
    EmitCap(out, "cnorm");
    out += DefaultCursorCode();
    WriteAll(out);
    suspended_ = true;
}

void TerminalConsole::Resume() {
    if (screen_ == nullptr || !suspended_) return;
    suspended_ = false;
    reset_prog_mode();
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
    // Keys typed to the child are its own; a resize meanwhile is covered below.
    tcflush(STDIN_FILENO, TCIFLUSH);
    decoder_.Reset();
    char drain[64];
    while (read(winchPipe_[0], drain, sizeof drain) > 0) {
    }
    std::string paste;
    EmitBracketedPaste(paste, true);
    paste += UnderlineCursorCode();
    WriteAll(paste);
    Repaint();
}

void TerminalConsole::TerminalGone() {
    // A terminal that went away is a hang-up: unsaved work is kept as for SIGHUP.
    RecordSignal(SIGHUP);
    ServePendingSignal();
    Stop();
    std::fputs("dexlo: the terminal has gone away\n", stderr);
    std::_Exit(1);
}

void TerminalConsole::Stop() {
    if (screen_ != nullptr) {
        if (!suspended_) endwin();
        // Rows 1 to 24 in the terminal's default colours, the cursor at the top left.
        std::string out;
        if (!suspended_) EmitBracketedPaste(out, false);
        EmitCap(out, "sgr0");
        EmitCap(out, "op");
        for (int row = 0; row < kScreenRows - 1; ++row) {
            EmitMove(out, row, 0);
            EmitCap(out, "el");
        }
        EmitMove(out, 0, 0);
        EmitCap(out, "cnorm");
        if (!suspended_) out += DefaultCursorCode();
        std::fflush(stdout);
        WriteAll(out);
        delscreen(screen_);
        screen_ = nullptr;
    }
    if (winchPipe_[0] >= 0) {
        sigaction(SIGWINCH, &oldWinch_, nullptr);
        g_winchWriteFd = -1;
        close(winchPipe_[0]);
        close(winchPipe_[1]);
        winchPipe_[0] = winchPipe_[1] = -1;
    }
}

}  // namespace

bool TerminalUsable(std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "needs a terminal: standard input and output must be a terminal";
        return false;
    }
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_col < kScreenCols || ws.ws_row < kScreenRows)) {
        error = "needs a terminal of at least 80 x 25 (this one is " + std::to_string(ws.ws_col) + " x " +
                std::to_string(ws.ws_row) + ")";
        return false;
    }
    int status = 0;
    const char* term = std::getenv("TERM");
    std::string named = "the terminal type \"" + std::string(term ? term : "") + "\" (TERM)";
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        error = "cannot use " + named;
        return false;
    }
    // A full screen needs cursor addressing: without it (TERM=dumb, a printing
    // terminal) nothing could be drawn where it belongs.
    const char* cup = tigetstr("cup");
    bool addressable = IsStringCap(cup);
    del_curterm(cur_term);
    if (!addressable) {
        error = "cannot use " + named + ": it cannot move the cursor";
        return false;
    }
    return true;
}

std::unique_ptr<Console> OpenTerminalConsole(std::string& error) {
    if (!TerminalUsable(error)) return nullptr;
    auto console = std::make_unique<TerminalConsole>();
    if (!console->Start(error)) return nullptr;
    return console;
}

}  // namespace plat
