// Member names as the catalog keeps them: CP437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace arch {

// A stored name in CP437. Names that are well-formed UTF-8 with characters beyond
// ASCII (RAR 5, 7z, a tar or gzip made on today's systems) are converted, each
// character CP437 lacks becoming "_" (a letter and its combining accent composed
// first); any other name is taken byte for byte, as a DOS
// tool would have stored it in CP437 already.
std::string Cp437Name(std::string_view stored);

// A name the archive marks as UTF-8 (a ZIP's flag bit 11 or Unicode path field), in
// CP437: a letter and its combining accent composed first (names from macOS are
// decomposed), then each character CP437 lacks, and each byte that is not UTF-8,
// becoming "_".
std::string Cp437NameFromUtf8(std::string_view utf8);

}  // namespace arch
