// Long names as Unicode: UTF-8 checked byte by byte, composed (NFC) and folded for
// matching by utf8proc. The 12-character names never pass through here: they keep the
// program's own CP437 conversion, so that the catalog file does not change.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The length of the well-formed UTF-8 sequence at text[at] (no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);
bool IsUtf8(std::string_view text);

// The text composed to NFC; a text that is not UTF-8 stays as it is.
std::string ComposedNfc(std::string_view text);

// The text with each character replaced by its simple case folding (a bytes that is
// not UTF-8 as U+FFFD), for comparing names without regard to case.
std::string FoldedCase(std::string_view text);

// One character's simple case folding.
char32_t FoldedChar(char32_t c);
// The character at text[at] and its length; U+FFFD and 1 for a byte that starts no
// well-formed sequence.
char32_t Utf8CharAt(std::string_view text, std::size_t at, std::size_t& length);

// A long text as every output shows it: bytes that are not UTF-8 as U+FFFD, controls
// (below 32, 127, and C1 controls) as "_".
std::string ShownUtf8(std::string_view text);

// Bytes taken as ISO-8859-1 or as CP437 (when they are not UTF-8), as UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

// A long text for the CP437 screen: each character CP437 has, else "_" (controls too).
std::string Utf8ToCp437Shown(std::string_view text);

}  // namespace plat
