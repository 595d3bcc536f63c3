/*
 * Decodes UTF-8 and builds the composed, folded and displayable forms of long names.
 * Utf8SequenceAt decides what is well formed, and Utf8CharAt decodes on top of it. The loops that
 * convert text step by the length it returns, which is at least 1, so malformed input cannot stall
 * them. Folding and composing lean on utf8proc; ASCII is handled without it.
 */
#include "platform/base/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "platform/base/cp437.h"

namespace plat {
namespace {

// Also a character that can stand in the text itself: then its length is 3, while a bad byte is
// reported with length 1. ShownUtf8 tells them apart by that.
constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t c) { return c < 32 || (c >= 127 && c < 160); }

}  // namespace

// Needs at < text.size(), as the first byte is read unchecked.
char32_t Utf8CharAt(std::string_view text, std::size_t at, std::size_t& length) {
    length = Utf8SequenceAt(text, at);
    if (length == 0) {
        length = 1;
        return kReplacement;
    }
    // Goes through unsigned char, so that a byte from 0x80 up does not become a huge value by sign
    // extension. C3 A9 then gives 3 << 6 | 0x29 = U+00E9.
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    switch (length) {
        case 1: return b(0);
        case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) -> unsigned { return static_cast<unsigned char>(text[at + i]); };
    unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80-9F would encode values below 0x800, which fit in two bytes; the limit for F0 does
        // the same for values below 0x10000.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        // F4 8F BF BF is U+10FFFF, the last code point.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads of the later bytes, which would otherwise run past the end of a
    // sequence cut short.
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = Utf8SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ComposedNfc(std::string_view text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII text is its own NFC form, so it skips the library call and its allocation.
    if (ascii || !IsUtf8(text)) return std::string(text);
    utf8proc_uint8_t* out = nullptr;
    utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                     &out, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // A negative result is an error code, not a length; the caller then gets the text uncomposed.
    if (n < 0) return std::string(text);
    // utf8proc_map allocates the result with malloc, so it is released with free, also if building
    // the string throws.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

std::string FoldedCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {  // the usual case
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
            ++i;
            continue;
        }
        std::size_t n;
        // A bad byte arrives as U+FFFD, so names that differ only in which bad byte they hold fold
        // to the same text.
        char32_t c = Utf8CharAt(text, i, n);
        i += n;
        AppendUtf8(FoldedChar(c), out);
    }
    return out;
}

char32_t FoldedChar(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // The lower case of the upper case, which also takes the letters with two lower
    // forms (final sigma, long s) to one.
    return static_cast<char32_t>(utf8proc_tolower(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))));
}

std::string ShownUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += byte < 32 || byte == 127 ? '_' : static_cast<char>(byte);
            ++i;
            continue;
        }
        std::size_t n;
        char32_t c = Utf8CharAt(text, i, n);
        // Catches the C1 controls, U+0080-U+009F, which arrive as two bytes; the ASCII controls
        // were replaced above.
        if (IsControl(c))
            out += '_';
        else
            out.append(c == kReplacement && n == 1 ? "\xEF\xBF\xBD" : text.substr(i, n));
        i += n;
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // A Latin-1 byte has the same number as its code point. The cast keeps E9 at U+00E9 instead of
    // a negative char.
    for (char c : bytes) AppendUtf8(static_cast<unsigned char>(c), out);
    return out;
}

std::string Utf8ToCp437Shown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n;
        char32_t c = Utf8CharAt(text, i, n);
        i += n;
        // Controls are sorted out before the lookup, so they give "_" whatever the table holds for
        // them. Each character yields one byte, which keeps one screen cell per character.
        int code = IsControl(c) ? -1 : UnicodeToCp437(c);
        out += code < 0 ? '_' : static_cast<char>(code);
    }
    return out;
}

}  // namespace plat
