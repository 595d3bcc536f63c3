// The console of a subcommand: no terminal and no keys. Messages go to a listener
// (ui/messages.h) instead of waiting; any other wait for a key ends with Esc at once,
// so that nothing ever blocks.
#pragma once

#include "platform/console.h"
#include "ui/keys.h"

class ScreenlessConsole final : public plat::Console {
public:
    void Present(const plat::Cell*, int, int, bool) override {}
    bool KeyWaiting() override { return false; }
    plat::KeyByte WaitKeyByte() override {
        return plat::KeyByte{static_cast<std::uint8_t>(key::Esc), plat::KeySource::Typed};
    }
    void Bell() override {}
    void Suspend() override {}
    void Resume() override {}
    void Sleep(std::chrono::milliseconds) override {}  // tones and pauses are for a watcher
};
