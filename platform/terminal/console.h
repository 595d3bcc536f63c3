// The back end behind the video buffer, the keyboard and the clock: the ncursesw
// terminal for the real program, the headless one (platform/terminal/headless.h) for tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/terminal/video.h"

namespace plat {

// Where a key byte came from: a key pressed, or a character of a text pasted into the
// terminal. Only a text field takes pasted characters; everything else drops them.
enum class KeySource : std::uint8_t { Typed, Pasted };

struct KeyByte {
    std::uint8_t byte = 0;
    KeySource source = KeySource::Typed;
};

class Console {
public:
    virtual ~Console() = default;
    // Shows the buffer and the cursor; paints only what changed since the last call.
    virtual void Present(const Cell* cells, int cursorCol, int cursorRow, bool cursorVisible) = 0;
    // Key bytes already decoded to the PC model: characters, or 0 followed by a scan code.
    virtual bool KeyWaiting() = 0;
    virtual KeyByte WaitKeyByte() = 0;  // blocks in the kernel
    virtual void Bell() = 0;
    // Hands the terminal to a child program and takes it back (full repaint after).
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    // The clock that delays, timed flushes and printer time-outs are measured on,
    // counted from an arbitrary start. The machine's monotonic clock unless a back end
    // has a clock of its own (the headless one: tests advance it).
    virtual std::chrono::milliseconds Now();
    virtual void Sleep(std::chrono::milliseconds time);
    // Waits until a key may be waiting, fd is ready for events (poll's POLLIN or
    // POLLOUT), or time has passed, whichever comes first. Callers look again at
    // what they wait for: a return says only that something may have happened.
    virtual void WaitForKeyOr(int fd, short events, std::chrono::milliseconds time);
};

// poll's timeout for a wait of time (none for a time of zero or less).
int PollTimeout(std::chrono::milliseconds time);

// Installs the back end used by video and keyboard; the old one is released. None
// (a subcommand, a terminal given back): nothing is shown and a key wait is a hang-up.
void SetConsole(std::unique_ptr<Console> console);
Console& CurrentConsole();

}  // namespace plat
