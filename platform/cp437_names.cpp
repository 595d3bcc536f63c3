/*
 * Converts names between UTF-8 and CP437 and applies the DOS rules for upper case and permitted
 * characters. One table of code points serves both directions: Cp437ToHost indexes it by byte, and
 * HostToCp437 searches a reverse map built from it. Conversion to CP437 always yields a full
 * string, with "_" for what does not fit, and reports the loss in its result. The upper-case and
 * character tests work on CP437 bytes, so a host name has to be converted first.
 */
#include "platform/cp437_names.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace plat::names {
namespace {

// Code points of CP437 bytes 128-255.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// DOS's upper-case map for bytes 128-255 (0 = unchanged).
constexpr std::array<unsigned char, 128> kUpperHigh = {
    0,    0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0, 0,
    0,    0x92, 0,    0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0,    0,    0,    0,    0,    0, 0,
    0x41, 0x49, 0x4F, 0x55, 0xA5};

// Built on the first call and shared from then on; initialising a local static is thread-safe.
const std::unordered_map<char32_t, unsigned char>& ReverseHigh() {
    static const std::unordered_map<char32_t, unsigned char> map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int i = 0; i < 128; ++i) m.emplace(kHigh[i], static_cast<unsigned char>(128 + i));
        // The sharp s already holds 0xE1, so two code points lead to that byte. Going back, 0xE1
        // gives U+00DF, not beta.
        m.emplace(0x03B2, 0xE1);  // beta, often written for the sharp s
        return m;
    }();
    return map;
}

// Decodes one UTF-8 sequence at s[i]; false (and one byte consumed) when it is invalid.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The count of leading one bits gives the length. A continuation byte or one from 0xF8 up
    // gives 0 and is refused.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) { ++i; return false; }
    if (len == 1) { cp = c; ++i; return true; }
    // Keeps the payload bits of the first byte: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
    // for 4.
    char32_t v = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        // Steps over the first byte only, so the byte that broke the sequence is decoded afresh:
        // E2 followed by "A" ends up as "_A" in HostToCp437.
        if ((b(i + k) & 0xC0) != 0x80) { ++i; return false; }
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // The smallest value that needs each length, indexed by the length. C0 AF decodes to 0x2F,
    // below 0x80, and is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) { ++i; return false; }
    cp = v;
    i += len;
    return true;
}

// Writes three bytes at most, which covers code points up to U+FFFF; the entries of kHigh are 16
// bits wide and so fit. U+2592 becomes E2 96 92.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// False means that at least one "_" was put in for something else; out is complete either way. An
// underscore in the name itself does not count as a loss.
bool HostToCp437(std::string_view utf8, std::string& out) {
    out.clear();
    bool lossless = true;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        // A malformed byte costs one "_" each, whereas a valid character without a CP437 form
        // costs one "_" however many bytes it had.
        if (!DecodeUtf8(utf8, i, cp) || cp < 0x20 || cp == 0x7F) {
            out += '_';
            lossless = false;
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            auto it = ReverseHigh().find(cp);
            if (it == ReverseHigh().end()) {
                out += '_';
                lossless = false;
            } else {
                out += static_cast<char>(it->second);
            }
        }
    }
    return lossless;
}

std::string Cp437ToHost(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char ch : cp437) {
        auto c = static_cast<unsigned char>(ch);
        // Bytes below 0x80 pass through with their own number, controls included.
        AppendUtf8(out, c < 0x80 ? char32_t(c) : char32_t(kHigh[c - 128]));
    }
    return out;
}

unsigned char DosUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // 0x82 (é) has 0x90 (É) at index 2, while 0x85 (à) becomes a plain "A". Entries not listed in
    // the table are zero and leave the byte alone.
    if (c >= 0x80 && kUpperHigh[c - 128] != 0) return kUpperHigh[c - 128];
    return c;
}

std::string DosUpper(std::string_view s) {
    // Works byte for byte, so the length stays the same and positions found in s also hold in the
    // result.
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(DosUpper(static_cast<unsigned char>(ch)));
    return out;
}

bool DosNameChar(unsigned char c) {
    // High bytes pass here, as do lower-case letters further down, so callers that need the DOS
    // form apply DosUpper first.
    if (c >= 0x80) return true;
    if (c <= 0x20 || c == 0x7F) return false;
    switch (c) {
        // The dot is refused because it separates name and extension; callers take it out before
        // they test the parts.
        case '"': case '*': case '+': case ',': case '.': case '/': case ':': case ';':
        case '<': case '=': case '>': case '?': case '[': case '\\': case ']': case '|':
            return false;
        default:
            return true;
    }
}

}  // namespace plat::names
