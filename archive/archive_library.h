// The library the archive readers were built with, for --version.
#pragma once

#include <string_view>

namespace arch {

// "libarchive 3.6.2": the version of its header at build.
std::string_view ArchiveLibrary();

}  // namespace arch
