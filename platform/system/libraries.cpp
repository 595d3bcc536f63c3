/*
 * Joins version texts fixed at compile time from the library headers, so it names the headers
 * built against, not the libraries loaded.
 */
#include "platform/system/libraries.h"

#include <curses.h>
#include <utf8proc.h>
#include <zlib.h>

namespace plat {

std::string PlatformLibraries() {
    return "ncursesw " NCURSES_VERSION ", zlib " ZLIB_VERSION ", utf8proc " + std::to_string(UTF8PROC_VERSION_MAJOR) +
           "." + std::to_string(UTF8PROC_VERSION_MINOR) + "." + std::to_string(UTF8PROC_VERSION_PATCH);
}

}  // namespace plat
