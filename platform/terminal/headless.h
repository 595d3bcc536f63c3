// The headless back end for tests: the video buffer alone, a scripted key queue and
// a clock that only the test moves on. When the program waits for a key and the
// script is used up, ScriptExhausted is thrown so that the test fails at once
// instead of hanging. (This exception belongs to the test harness; the program
// itself never throws.)
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/console.h"

namespace plat {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script used up while the program waits for a key") {}
};

class HeadlessConsole : public Console {
public:
    void Present(const Cell* cells, int, int, bool) override;
    bool KeyWaiting() override;
    KeyByte WaitKeyByte() override;
    void Bell() override { ++bells_; }
    void Suspend() override { ++suspends_; }
    void Resume() override {}

    // The clock stands still until the test or the program moves it: a delay or a
    // wait that times out moves it on at once, so that nothing really sleeps.
    std::chrono::milliseconds Now() override {
        if (runningStep_.count() > 0) Advance(runningStep_);
        return now_;
    }
    void Sleep(std::chrono::milliseconds time) override { Advance(time); }
    // fd is asked without waiting; when it is not ready, the time passes (up to a key
    // pushed with PushAt, which then arrives).
    void WaitForKeyOr(int fd, short events, std::chrono::milliseconds time) override;
    void Advance(std::chrono::milliseconds time);
    // The clock moves on by step at every reading, as it does while work that takes
    // time runs without waiting for a key (a long sort); a step of zero stops it.
    void RunClock(std::chrono::milliseconds step) { runningStep_ = step; }

    // Keys already typed: all of them are waiting at once (type-ahead).
    void Push(std::string_view bytes);
    // Keys typed one at a time: each arrives only when the program waits for a key
    // (an extended key arrives whole), so GetKey's discarding of type-ahead leaves
    // them alone.
    void PushTyped(std::string_view bytes);
    // Keys that arrive together when the program next waits for a key, after those
    // typed so far: a key held down, whose repeats come faster than they are read.
    void PushBurst(std::string_view bytes) { arrivals_.push_back({std::string(bytes), KeySource::Typed}); }
    // A text pasted into the terminal: it arrives whole, as pasted characters, when
    // the program waits for the key after those typed so far.
    void PushPaste(std::string_view text);
    // Keys that arrive when the clock reaches at (a key pressed while work runs). A
    // wait for a key with nothing else to come moves the clock on to them.
    void PushAt(std::chrono::milliseconds at, std::string_view bytes);
    // Runs check when the program waits for the key typed next after those pushed so
    // far: a test looks at a screen in the middle of a dialog and the run goes on.
    // Checks pushed with no typed key between them run at the same wait.
    void PushCheck(std::function<void()> check) { checks_.emplace_back(arrived_ + arrivals_.size(), std::move(check)); }
    std::size_t Remaining() const;
    int Bells() const { return bells_; }
    int Suspends() const { return suspends_; }

    // What the terminal would show: the buffer as of the last Present, kept once a
    // test asks for it (a copy of the screen at each flush is not free).
    void KeepShown() { keepShown_ = true; }
    int Presents() const { return presents_; }
    // Runs watch at every Present, with the buffer as shown: what a user sees while
    // work runs that waits for no key.
    void WatchPresents(std::function<void()> watch) { watch_ = std::move(watch); }
    std::string ShownText(int x, int y, int len) const;

private:
    // Bytes that arrive together, typed or pasted.
    struct Arrival {
        std::string bytes;
        KeySource source = KeySource::Typed;
    };
    void Arrive(const Arrival& a);
    void ArriveDue();

    std::deque<KeyByte> waiting_;
    std::deque<Arrival> arrivals_;  // one per key wait: a key, a burst or a whole paste
    std::size_t arrived_ = 0;       // arrivals taken from the front so far
    std::vector<std::pair<std::chrono::milliseconds, Arrival>> timed_;  // by time
    std::vector<std::pair<std::size_t, std::function<void()>>> checks_;
    std::size_t checkPos_ = 0;
    std::chrono::milliseconds now_{0};
    std::chrono::milliseconds runningStep_{0};
    std::function<void()> watch_;
    bool keepShown_ = false;
    bool shownKept_ = false;
    std::array<Cell, kScreenRows * kScreenCols> shown_{};
    int presents_ = 0;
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
