/*
 * Feeds scripted keys to the program under test and reads the video cells back for the test. A
 * wait for a key serves pushed bytes first; once they are used up it runs the checks now due, then
 * moves one typed key into the script, and throws when that is empty too.
 */
#include "platform/headless.h"

#include "platform/signals.h"
#include "platform/video.h"

namespace plat {

std::uint8_t HeadlessConsole::WaitKeyByte() {
    if (pos_ >= script_.size()) {
        while (checkPos_ < checks_.size() && checks_[checkPos_].first <= typedPos_) {
            // The check is moved out and the index advanced before the call, so a check that
            // pushes more checks or waits for a key itself is not run twice.
            auto check = std::move(checks_[checkPos_++].second);
            check();
        }
        ServePendingSignal();  // a check may have simulated a signal
    }
    if (pos_ >= script_.size() && typedPos_ < typed_.size()) {
        // A zero byte brings its scan code along: both enter script_ now, and the next call
        // returns the second without a new wait.
        std::size_t n = (typed_[typedPos_] == '\0' && typedPos_ + 1 < typed_.size()) ? 2 : 1;
        script_.append(typed_, typedPos_, n);
        typedPos_ += n;
    }
    if (pos_ >= script_.size()) throw ScriptExhausted();
    return static_cast<std::uint8_t>(script_[pos_++]);
}

HeadlessConsole& UseHeadless() {
    auto console = std::make_unique<HeadlessConsole>();
    HeadlessConsole& ref = *console;
    SetConsole(std::move(console));
    ResetVideo();
    return ref;
}

std::string ExtKey(std::uint8_t scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

std::string ScreenText(int x, int y, int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += static_cast<char>(ReadCell(x + i, y).ch);
    return s;
}

std::string ScreenRow(int y) { return ScreenText(1, y, kScreenCols); }

std::uint8_t ScreenAttr(int x, int y) { return ReadCell(x, y).attr; }

}  // namespace plat
