// The back end behind the video buffer and the keyboard: the ncursesw terminal for
// the real program, the headless one (platform/headless.h) for tests.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/video.h"

namespace plat {

class Console {
public:
    virtual ~Console() = default;
    // Shows the buffer and the cursor; paints only what changed since the last call.
    virtual void Present(const Cell* cells, int cursorCol, int cursorRow, bool cursorVisible) = 0;
    // Key bytes already decoded to the PC model: characters, or 0 followed by a scan code.
    virtual bool KeyWaiting() = 0;
    virtual std::uint8_t WaitKeyByte() = 0;  // blocks in the kernel
    virtual void Bell() = 0;
    // Hands the terminal to a child program and takes it back (full repaint after).
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

// Installs the back end used by video and keyboard; the old one is released.
void SetConsole(std::unique_ptr<Console> console);
Console& CurrentConsole();

}  // namespace plat
