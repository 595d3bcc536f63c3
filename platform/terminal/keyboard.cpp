#include "platform/terminal/keyboard.h"

#include <optional>

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard_wait_note.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/video.h"

namespace plat {

namespace {
// A byte taken from the back end to look at (KeyPressed, WaitKeyAvailable) and not
// yet read.
std::optional<KeyByte> held;

bool ByteWaiting() { return held.has_value() || CurrentConsole().KeyWaiting(); }

// The next byte, typed or pasted; before the program blocks for it, the screen is
// brought up to date and the wait is noted for a test driver.
KeyByte NextByte() {
    if (held) {
        KeyByte k = *held;
        held.reset();
        return k;
    }
    Console& console = CurrentConsole();
    if (!console.KeyWaiting()) {
        FlushScreen();
        NoteKeyWait();
    }
    return console.WaitKeyByte();
}

// Drops pasted characters until a typed byte is held or nothing waits.
void DropPasted() {
    while (ByteWaiting()) {
        if (!held) held = CurrentConsole().WaitKeyByte();
        if (held->source == KeySource::Typed) return;
        held.reset();
    }
}
}  // namespace

void DropHeldKey() { held.reset(); }

bool KeyPressed() {
    ServePendingSignal();  // long work polls here too
    DropPasted();
    return held.has_value();
}

char ReadKey() {
    for (;;) {
        KeyByte k = NextByte();
        if (k.source == KeySource::Typed) return static_cast<char>(k.byte);
    }
}

void WaitKeyAvailable() {
    while (!KeyPressed()) held = NextByte();
}

bool KeyComesWithin(std::chrono::milliseconds time) {
    Console& console = CurrentConsole();
    const auto deadline = console.Now() + time;
    while (!KeyPressed()) {
        const auto left = deadline - console.Now();
        if (left.count() <= 0) return false;
        console.WaitForKeyOr(-1, 0, left);
    }
    return true;
}

bool FieldKeyWaiting() { return ByteWaiting(); }

FieldKey ReadFieldKey() {
    KeyByte k = NextByte();
    return FieldKey{static_cast<char>(k.byte), k.source == KeySource::Pasted};
}

}  // namespace plat
