#include "platform/console.h"

#include "platform/headless.h"

namespace plat {
namespace {
std::unique_ptr<Console>& Slot() {
    static std::unique_ptr<Console> console = std::make_unique<HeadlessConsole>();
    return console;
}
}  // namespace

void SetConsole(std::unique_ptr<Console> console) { Slot() = std::move(console); }
Console& CurrentConsole() { return *Slot(); }

}  // namespace plat
