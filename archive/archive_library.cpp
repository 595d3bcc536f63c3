/*
 * Joins libarchive's name and version while compiling, without calling the library.
 */
#include "archive/archive_library.h"

#include <archive.h>

namespace arch {

// The joined literal is static, so the view never dangles.
std::string_view ArchiveLibrary() { return "libarchive " ARCHIVE_VERSION_ONLY_STRING; }

}  // namespace arch
