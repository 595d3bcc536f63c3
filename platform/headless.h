// The headless back end for tests: the video buffer alone plus a scripted key queue.
// When the program waits for a key and the script is used up, ScriptExhausted is
// thrown so that the test fails at once instead of hanging. (This exception belongs
// to the test harness; the program itself never throws.)
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace plat {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script used up while the program waits for a key") {}
};

class HeadlessConsole : public Console {
public:
    void Present(const Cell*, int, int, bool) override {}
    bool KeyWaiting() override { return pos_ < script_.size(); }
    std::uint8_t WaitKeyByte() override;
    void Bell() override { ++bells_; }
    void Suspend() override { ++suspends_; }
    void Resume() override {}

    // Keys already typed: all of them are waiting at once (type-ahead).
    void Push(std::string_view bytes) { script_.append(bytes); }
    // Keys typed one at a time: each arrives only when the program waits for a key
    // (an extended key arrives whole), so GetKey's discarding of type-ahead leaves
    // them alone.
    void PushTyped(std::string_view bytes) { typed_.append(bytes); }
    // Runs check when the program waits for the key typed next after those pushed so
    // far: a test looks at a screen in the middle of a dialog and the run goes on.
    // Checks pushed with no typed key between them run at the same wait.
    void PushCheck(std::function<void()> check) { checks_.emplace_back(typed_.size(), std::move(check)); }
    std::size_t Remaining() const { return script_.size() - pos_ + typed_.size() - typedPos_; }
    int Bells() const { return bells_; }
    int Suspends() const { return suspends_; }

private:
    std::string script_;
    std::size_t pos_ = 0;
    std::string typed_;
    std::size_t typedPos_ = 0;
    std::vector<std::pair<std::size_t, std::function<void()>>> checks_;
    std::size_t checkPos_ = 0;
    int bells_ = 0;
    int suspends_ = 0;
};

// Installs a fresh headless console, resets the video state and returns the console.
HeadlessConsole& UseHeadless();

// Key script helpers: extended keys as their two bytes.
std::string ExtKey(std::uint8_t scanCode);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

// Reading the screen back in tests.
std::string ScreenText(int x, int y, int len);  // the characters of len cells
std::string ScreenRow(int y);                   // all 80 characters of a row
std::uint8_t ScreenAttr(int x, int y);

}  // namespace plat
