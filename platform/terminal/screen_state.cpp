/*
 * Gives every caller the same ScreenState, built at first use.
 */
#include "platform/terminal/screen_state.h"

namespace plat {

ScreenState& Screen() {
    static ScreenState state;
    return state;
}

}  // namespace plat
