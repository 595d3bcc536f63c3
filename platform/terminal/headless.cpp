/*
 * Plays a scripted user against a simulated clock, so that tests need no terminal and no real
 * delays. Bytes ready to read sit in waiting_; it is filled from arrivals_, one group per key
 * wait, and from timed_, once now_ reaches a group's time. WaitKeyByte prefers keys already due,
 * then arrivals_, and moves the clock on to a later timed key only when nothing else is left.
 */
#include "platform/terminal/headless.h"

#include <poll.h>

#include <algorithm>

#include "platform/terminal/signals.h"
#include "platform/terminal/video.h"

namespace plat {

void HeadlessConsole::Present(const Cell* cells, int, int, bool) {
    if (keepShown_) {
        std::copy_n(cells, shown_.size(), shown_.begin());
        shownKept_ = true;
    }
    ++presents_;
    if (watch_) watch_();
}

std::string HeadlessConsole::ShownText(int x, int y, int len) const {
    std::string s;
    for (int i = 0; i < len; ++i) {
        int col = x + i;
        // Positions count from 1: column 1 of row 2 is index (2 - 1) * 80 + 1 - 1 = 80. A cell off
        // the screen, or any cell before a frame was kept, reads as a space.
        bool inside = shownKept_ && col >= 1 && col <= kScreenCols && y >= 1 && y <= kScreenRows;
        s += inside ? static_cast<char>(shown_[static_cast<std::size_t>((y - 1) * kScreenCols + col - 1)].ch) : ' ';
    }
    return s;
}

void HeadlessConsole::Arrive(const Arrival& a) {
    for (char c : a.bytes) waiting_.push_back(KeyByte{static_cast<std::uint8_t>(c), a.source});
}

void HeadlessConsole::Push(std::string_view bytes) { Arrive({std::string(bytes), KeySource::Typed}); }

void HeadlessConsole::PushTyped(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // A 0 takes the scan code after it along, so 0, 0x48, q make two arrivals; a 0 at the very
        // end goes alone.
        std::size_t n = (bytes[i] == '\0' && i + 1 < bytes.size()) ? 2 : 1;
        arrivals_.push_back({std::string(bytes.substr(i, n)), KeySource::Typed});
        i += n;
    }
}

void HeadlessConsole::PushPaste(std::string_view text) { arrivals_.push_back({std::string(text), KeySource::Pasted}); }

void HeadlessConsole::PushAt(std::chrono::milliseconds at, std::string_view bytes) {
    // An entry goes after those of equal time, so keys set for the same moment arrive in the order
    // pushed.
    auto later =
        std::upper_bound(timed_.begin(), timed_.end(), at, [](auto t, const auto& entry) { return t < entry.first; });
    timed_.insert(later, {at, Arrival{std::string(bytes), KeySource::Typed}});
}

void HeadlessConsole::ArriveDue() {
    while (!timed_.empty() && timed_.front().first <= now_) {
        Arrive(timed_.front().second);
        timed_.erase(timed_.begin());
    }
}

void HeadlessConsole::Advance(std::chrono::milliseconds time) {
    if (time.count() > 0) now_ += time;
    ArriveDue();
}

bool HeadlessConsole::KeyWaiting() {
    ArriveDue();
    return !waiting_.empty();
}

KeyByte HeadlessConsole::WaitKeyByte() {
    ArriveDue();
    if (waiting_.empty()) {
        while (checkPos_ < checks_.size() && checks_[checkPos_].first <= arrived_) {
            // The position moves on and the function is moved out before the call, because a check
            // may push further checks, which can reallocate checks_, or wait for a key itself.
            auto check = std::move(checks_[checkPos_++].second);
            check();
        }
        ServePendingSignal();  // a check may have simulated a signal
    }
    if (waiting_.empty() && !arrivals_.empty()) {
        Arrive(arrivals_.front());
        arrivals_.pop_front();
        ++arrived_;
    } else if (waiting_.empty() && !timed_.empty()) {
        Advance(timed_.front().first - now_);  // waiting passes the time until the key comes
    }
    if (waiting_.empty()) throw ScriptExhausted();
    KeyByte key = waiting_.front();
    waiting_.pop_front();
    return key;
}

void HeadlessConsole::WaitForKeyOr(int fd, short events, std::chrono::milliseconds time) {
    if (KeyWaiting()) return;
    if (fd >= 0) {
        pollfd p{fd, events, 0};
        if (poll(&p, 1, 0) > 0) return;
    }
    std::chrono::milliseconds until = now_ + time;
    // With now_ at 100, a wait of 500 and a key timed for 300, the clock stops at 300 and Advance
    // delivers the key.
    if (!timed_.empty() && timed_.front().first < until) until = std::max(now_, timed_.front().first);
    Advance(until - now_);
}

std::size_t HeadlessConsole::Remaining() const {
    std::size_t n = waiting_.size();
    for (const Arrival& a : arrivals_) n += a.bytes.size();
    for (const auto& entry : timed_) n += entry.second.bytes.size();
    return n;
}

HeadlessConsole& UseHeadless() {
    auto console = std::make_unique<HeadlessConsole>();
    // Taken before the move; the reference is valid until another SetConsole releases this
    // console.
    HeadlessConsole& ref = *console;
    SetConsole(std::move(console));
    ResetVideo();
    return ref;
}

std::string ExtKey(std::uint8_t scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

std::string ScreenText(int x, int y, int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += static_cast<char>(ReadCell(x + i, y).ch);
    return s;
}

std::string ScreenRow(int y) { return ScreenText(1, y, kScreenCols); }

std::uint8_t ScreenAttr(int x, int y) { return ReadCell(x, y).attr; }

}  // namespace plat
