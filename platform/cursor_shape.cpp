#include "platform/cursor_shape.h"

#include <curses.h>
#include <term.h>

namespace plat {
namespace {

const char* Cap(const char* name) {
    const char* s = tigetstr(name);
    // (char*)-1 is terminfo's mark for a name that is no string capability.
    return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

std::string UnderlineCursorCode() {
    const char* ss = Cap("Ss");
    if (ss == nullptr) return {};
    const char* code = tiparm(ss, 4);
    return code != nullptr ? std::string(code) : std::string();
}

std::string DefaultCursorCode() {
    const char* se = Cap("Se");
    return se != nullptr && Cap("Ss") != nullptr ? std::string(se) : std::string();
}

}  // namespace plat
