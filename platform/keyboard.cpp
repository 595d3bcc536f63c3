#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace plat {

namespace {
// A key taken from the back end by WaitKeyAvailable and not yet read.
int heldKey = -1;

bool Holding() { return heldKey >= 0; }
}  // namespace

void DropHeldKey() { heldKey = -1; }

bool KeyPressed() {
    ServePendingSignal();  // long work polls here too
    return Holding() || CurrentConsole().KeyWaiting();
}

char ReadKey() {
    if (Holding()) {
        char c = static_cast<char>(heldKey);
        heldKey = -1;
        return c;
    }
    if (!CurrentConsole().KeyWaiting()) FlushScreen();
    return static_cast<char>(CurrentConsole().WaitKeyByte());
}

void WaitKeyAvailable() {
    if (KeyPressed()) return;
    FlushScreen();
    heldKey = CurrentConsole().WaitKeyByte();
}

}  // namespace plat
