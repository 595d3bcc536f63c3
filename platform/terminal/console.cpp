#include "platform/terminal/console.h"

#include <poll.h>

#include <thread>

#include "platform/terminal/headless.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/signals.h"

namespace plat {
namespace {
std::unique_ptr<Console>& Slot() {
    static std::unique_ptr<Console> console = std::make_unique<HeadlessConsole>();
    return console;
}

// What stands in when there is no console (a subcommand, a terminal given back): it
// shows nothing, and a wait for a key, which nothing could answer, is a hang-up.
class NoConsole final : public Console {
public:
    void Present(const Cell*, int, int, bool) override {}
    bool KeyWaiting() override { return false; }
    KeyByte WaitKeyByte() override { EndForLostTerminal(); }
    void Bell() override {}
    void Suspend() override {}
    void Resume() override {}
};
}  // namespace

int PollTimeout(std::chrono::milliseconds time) {
    constexpr std::chrono::milliseconds::rep kLongest = 1000000;  // the caller looks again after it
    if (time.count() <= 0) return 0;
    return time.count() > kLongest ? static_cast<int>(kLongest) : static_cast<int>(time.count());
}

std::chrono::milliseconds Console::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void Console::Sleep(std::chrono::milliseconds time) {
    if (time.count() > 0) std::this_thread::sleep_for(time);
}

void Console::WaitForKeyOr(int fd, short events, std::chrono::milliseconds time) {
    if (KeyWaiting()) return;
    pollfd p{fd, events, 0};
    poll(&p, 1, PollTimeout(time));
}

void SetConsole(std::unique_ptr<Console> console) {
    DropHeldKey();
    Slot() = std::move(console);
}
Console& CurrentConsole() {
    static NoConsole none;  // holds no state
    return Slot() ? *Slot() : none;
}

}  // namespace plat
