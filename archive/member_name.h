// Member names as the catalog keeps them: CP437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace arch {

// The length of the run of ASCII at the start of text, taken eight bytes at a time:
// nearly every name is ASCII throughout, the same in CP437 and in UTF-8.
inline std::size_t AsciiPrefix(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & kHighBits) != 0) break;
    }
    while (i < text.size() && static_cast<std::uint8_t>(text[i]) < 0x80) ++i;
    return i;
}
inline bool IsAscii(std::string_view text) { return AsciiPrefix(text) == text.size(); }

// A name of up to 16 bytes as two words that hold its bytes and no others: they
// overlap for 9 to 15 bytes, and a name under 8 bytes is padded with blanks. Equal
// names give equal words. Names are looked through a word at a time this way, with no
// loop and no read past their end.
struct NameWords {
    std::uint64_t first = 0, last = 0;
};
inline NameWords NameWordsOf(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    auto word = [p](std::size_t at) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + at, sizeof w);
        return w;
    };
    auto half = [p](std::size_t at) {
        std::uint32_t w = 0;
        std::memcpy(&w, p + at, sizeof w);
        return std::uint64_t{w};
    };
    if (n >= 8) return {word(0), word(n - 8)};
    std::uint64_t w = 0x2020202020202020;
    if (n >= 4) {
        w = half(n - 4) << 32 | half(0);
    } else {
        for (std::size_t at = n; at-- > 0;) w = w << 8 | static_cast<std::uint8_t>(p[at]);
    }
    return {w, w};
}

// The top bit of each byte of w that is below 20h (a control character) or 80h or
// above; others may be marked as well only where one of those is (a borrow carries
// up), so the word is clear exactly when none is.
inline std::uint64_t UnusualByteMarks(std::uint64_t w) {
    constexpr std::uint64_t kHigh = 0x8080808080808080, kBlanks = 0x2020202020202020;
    return (w | ((w - kBlanks) & ~w)) & kHigh;
}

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

// The same into out, whose storage is kept from name to name: a lister that converts
// every member's name allocates only for the longest.
void Cp437NameInto(std::string_view stored, std::string& out);
void Cp437NameFromUtf8Into(std::string_view utf8, std::string& out);

// A stored name as a long name in UTF-8: the bytes when they are well-formed UTF-8,
// else taken as CP437 (ARJ, ZOO, LZH, and TAR without a charset).
std::string Utf8NameOf(std::string_view stored);

}  // namespace arch
