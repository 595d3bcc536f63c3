// The console of a subcommand: no terminal and no keys. Where the reading code would
// wait for a key to dismiss a message (rows 23 and 24), the message on row 23 is
// handed on as text and the wait ends with Esc, so that nothing ever blocks.
#pragma once

#include <functional>
#include <string>

#include "platform/console.h"

class ScreenlessConsole final : public plat::Console {
public:
    explicit ScreenlessConsole(std::function<void(const std::string&)> onMessage)
        : onMessage_(std::move(onMessage)) {}
    void Present(const plat::Cell*, int, int, bool) override {}
    bool KeyWaiting() override { return false; }
    plat::KeyByte WaitKeyByte() override;
    void Bell() override {}
    void Suspend() override {}
    void Resume() override {}
    void Sleep(std::chrono::milliseconds) override {}  // tones and pauses are for a watcher

private:
    std::function<void(const std::string&)> onMessage_;
};
