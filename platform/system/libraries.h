// The libraries the platform was built with, for --version.
#pragma once

#include <string>

namespace plat {

// "ncursesw 6.4, zlib 1.2.13, utf8proc 2.8.0": the versions of their headers at build.
std::string PlatformLibraries();

}  // namespace plat
