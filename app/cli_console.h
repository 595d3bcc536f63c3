// The console of a subcommand: no terminal and no keys. Messages go to a listener
// (ui/messages.h) instead of waiting; any other wait for a key ends with Esc at once,
// so that nothing ever blocks. What long work would show reaches a watcher instead:
// it runs as often as the screen would be brought up to date (at most every 50 ms).
#pragma once

#include <functional>
#include <utility>

#include "platform/terminal/console.h"
#include "ui/keys.h"

class ScreenlessConsole final : public plat::Console {
public:
    void Present(const plat::Cell*, int, int, bool) override {
        if (watcher_) watcher_();
    }
    // Runs watcher at each flush of the screen (none: nothing runs).
    void Watch(std::function<void()> watcher) { watcher_ = std::move(watcher); }
    bool KeyWaiting() override { return false; }
    plat::KeyByte WaitKeyByte() override {
        return plat::KeyByte{static_cast<std::uint8_t>(key::Esc), plat::KeySource::Typed};
    }
    void Bell() override {}
    void Suspend() override {}
    void Resume() override {}
    void Sleep(std::chrono::milliseconds) override {}  // tones and pauses are for a watcher

private:
    std::function<void()> watcher_;
};
