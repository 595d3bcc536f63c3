/*
 * Translates names between UTF-8 and one-byte CP437, and compares them under DOS case rules. On
 * the way in, each UTF-8 sequence is decoded and checked, then mapped to one byte, or to "_" when
 * no name byte fits; on the way out, each byte becomes one character. Upper-casing turns one byte
 * into one byte, so a name keeps its length and two names can be compared position by position.
 */
#include "platform/base/cp437_names.h"

#include <array>
#include <cstdint>

#include "platform/base/ascii_case.h"
#include "platform/base/cp437.h"

namespace plat::names {
namespace {

// DOS's upper-case map for bytes 128-255 (0 = unchanged).
constexpr std::array<unsigned char, 128> kUpperHigh = {
    0,    0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0,    0,    0,    0x92, 0,
    0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0,    0,    0,    0,    0,    0,    0,    0x41, 0x49, 0x4F, 0x55, 0xA5};

// The CP437 byte of a non-ASCII character in a name; -1 when there is none. Only
// 128-255 are name bytes: the glyphs of the control codes are no names.
int NameByte(char32_t cp) {
    // Counts as lossless, though the way back gives the sharp s and not beta.
    if (cp == 0x03B2) return 0xE1;  // beta, often written for the sharp s
    int code = UnicodeToCp437(cp);
    return code >= 0x80 ? code : -1;
}

// Decodes one UTF-8 sequence at s[i]; false (and one byte consumed) when it is invalid.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The high bits of the lead byte give the length; 0 marks a stray continuation byte or a lead
    // of 0xF8 and up.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return false;
    }
    if (len == 1) {
        cp = c;
        ++i;
        return true;
    }
    // Keeps the lead's payload bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9 (é).
    char32_t v = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Skips the lead alone, so the byte that broke the sequence is decoded afresh and a
            // plain letter there survives.
            ++i;
            return false;
        }
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // Smallest value for each length, indexed by len: E0 80 AF yields 0x2F, below 0x800, so it is
    // refused and not read as a slash.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        ++i;
        return false;
    }
    cp = v;
    i += len;
    return true;
}

}  // namespace

bool HostToCp437(std::string_view utf8, std::string& out) {
    out.clear();
    bool lossless = true;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        // Undecodable, a control character, or a character the code page lacks: "_".
        const bool usable = DecodeUtf8(utf8, i, cp) && cp >= 0x20 && cp != 0x7F;
        const int code = !usable ? -1 : cp < 0x80 ? static_cast<int>(cp) : NameByte(cp);
        if (code < 0) {
            out += '_';
            lossless = false;
        } else {
            out += static_cast<char>(code);
        }
    }
    return lossless;
}

std::string Cp437ToHost(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char ch : cp437) {
        auto c = static_cast<unsigned char>(ch);
        // Low bytes bypass the glyph table, which would turn 0x01 into a printable symbol.
        AppendUtf8(c < 0x80 ? char32_t(c) : Cp437ToUnicode(c), out);
    }
    return out;
}

unsigned char DosUpper(unsigned char c) {
    if (c < 0x80) return static_cast<unsigned char>(AsciiUpper(static_cast<char>(c)));
    // 0x82 finds 0x90 at index 2; entries past the listed ones are zero, so 0xE1 stays as it is.
    if (c >= 0x80 && kUpperHigh[c - 128] != 0) return kUpperHigh[c - 128];
    return c;
}

std::string DosUpper(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(DosUpper(static_cast<unsigned char>(ch)));
    return out;
}

bool DosNameChar(unsigned char c) {
    if (c >= 0x80) return true;
    if (c <= 0x20 || c == 0x7F) return false;
    switch (c) {
        case '"':
        case '*':
        case '+':
        case ',':
        case '.':
        case '/':
        case ':':
        case ';':
        case '<':
        case '=':
        case '>':
        case '?':
        case '[':
        case '\\':
        case ']':
        case '|': return false;
        default: return true;
    }
}

bool SameShortName(std::string_view entry, std::string_view typed) {
    // Stripped of their dots, these two would be empty and match no entry of that name.
    if (typed != "." && typed != "..") {
        while (!typed.empty() && typed.back() == '.') typed.remove_suffix(1);
    }
    if (entry.size() != typed.size()) return false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (DosUpper(static_cast<unsigned char>(entry[i])) != DosUpper(static_cast<unsigned char>(typed[i])))
            return false;
    }
    return true;
}

}  // namespace plat::names
