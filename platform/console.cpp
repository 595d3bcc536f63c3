/*
 * Keeps the one installed console in a function-local static that starts as a HeadlessConsole, so
 * CurrentConsole works before any SetConsole.
 */
#include "platform/console.h"

#include "platform/headless.h"
#include "platform/keyboard.h"

namespace plat {
namespace {
std::unique_ptr<Console>& Slot() {
    static std::unique_ptr<Console> console = std::make_unique<HeadlessConsole>();
    return console;
}
}  // namespace

void SetConsole(std::unique_ptr<Console> console) {
    DropHeldKey();
    Slot() = std::move(console);
}
// The reference is good only until the next SetConsole, which destroys the object behind it.
Console& CurrentConsole() { return *Slot(); }

}  // namespace plat
