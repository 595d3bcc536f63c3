// Member names as the catalog keeps them: CP437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace arch {

// A stored name in CP437. Names that are well-formed UTF-8 with characters beyond
// ASCII (RAR 5, 7z, a tar or gzip made on today's systems) are converted, each
// character CP437 lacks becoming "_"; any other name is taken byte for byte, as a DOS
// tool would have stored it in CP437 already.
std::string Cp437Name(std::string_view stored);

}  // namespace arch
