#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/video.h"

namespace plat {

bool KeyPressed() { return CurrentConsole().KeyWaiting(); }

char ReadKey() {
    if (!CurrentConsole().KeyWaiting()) FlushScreen();
    return static_cast<char>(CurrentConsole().WaitKeyByte());
}

}  // namespace plat
