#include "archive/member_name.h"

#include "platform/base/cp437.h"
#include "platform/base/unicode_text.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/base/cp437.h"
#include "platform/base/latin_compose.h"

namespace arch {

std::string Utf8NameOf(std::string_view stored) {
    if (IsAscii(stored) || plat::IsUtf8(stored)) return std::string(stored);
    return plat::Cp437ToUtf8(stored);
}

namespace {

// The character starting at text[i] and its length in bytes; none when the bytes
// there are not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text, std::size_t i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t len = lead < 0x80                   ? 1
                      : lead >= 0xC2 && lead < 0xE0 ? 2
                      : lead >= 0xE0 && lead < 0xF0 ? 3
                      : lead >= 0xF0 && lead < 0xF5 ? 4
                                                    : 0;
    if (len == 0 || len > text.size() - i) return std::nullopt;
    char32_t ch = len == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<std::uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (b & 0x3F);
    }
    if ((len == 3 && ch < 0x800) || (len == 4 && (ch < 0x10000 || ch > 0x10FFFF)) || (ch >= 0xD800 && ch <= 0xDFFF))
        return std::nullopt;
    return std::pair{ch, len};
}

// The combining marks (U+0300 to U+036F) all start with one of these two bytes, so
// that a character followed by anything else is not tried for composition.
bool MayStartMark(char c) { return c == '\xCC' || c == '\xCD'; }

// The characters of a UTF-8 name in CP437 into out; false when strict and the name
// is not UTF-8 (out then holds part of it), else "_" for each byte that is not.
bool Convert(std::string_view text, bool strict, std::string& out) {
    // ASCII is itself in CP437; the run's last letter is left to the walk, for a
    // combining mark may follow it.
    std::size_t i = AsciiPrefix(text);
    if (i < text.size() && i > 0) --i;
    out.assign(text.substr(0, i));
    while (i < text.size()) {
        auto decoded = DecodeUtf8(text, i);
        if (!decoded) {
            if (strict) return false;
            out += '_';
            ++i;
            continue;
        }
        auto [ch, len] = *decoded;
        i += len;
        if (i < text.size() && MayStartMark(text[i])) {
            if (const auto mark = DecodeUtf8(text, i)) {
                if (const char32_t letter = plat::ComposeLatin(ch, mark->first); letter != 0) {
                    ch = letter;
                    i += mark->second;
                }
            }
        }
        const int code = ch < 0x80 ? static_cast<int>(ch) : plat::UnicodeToCp437(ch);
        out += code < 0 ? '_' : static_cast<char>(code);
    }
    return true;
}

}  // namespace

void Cp437NameInto(std::string_view stored, std::string& out) {
    if (!Convert(stored, true, out)) out.assign(stored);
}

void Cp437NameFromUtf8Into(std::string_view utf8, std::string& out) { Convert(utf8, false, out); }

std::string Cp437Name(std::string_view stored) {
    std::string name;
    Cp437NameInto(stored, name);
    return name;
}

std::string Cp437NameFromUtf8(std::string_view utf8) {
    std::string name;
    Cp437NameFromUtf8Into(utf8, name);
    return name;
}

}  // namespace arch
