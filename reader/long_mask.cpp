#include "reader/long_mask.h"

#include "platform/base/unicode_text.h"

namespace {

// The folded characters of a text (a byte that starts no UTF-8 sequence as U+FFFD).
std::u32string FoldedChars(std::string_view text) {
    const std::string folded = plat::FoldedCase(text);
    std::u32string out;
    out.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t n = plat::Utf8SequenceAt(folded, i);
        auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(folded[i + k])); };
        char32_t c = n == 1   ? b(0)
                     : n == 2 ? (b(0) & 0x1F) << 6 | (b(1) & 0x3F)
                     : n == 3 ? (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F)
                     : n == 4 ? (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F)
                              : char32_t{0xFFFD};
        out += c;
        i += n == 0 ? 1 : n;
    }
    return out;
}

// The glob with one star's backtrack: linear in the usual masks.
bool Glob(std::u32string_view text, std::u32string_view mask) {
    std::size_t t = 0, m = 0, starM = std::u32string_view::npos, starT = 0;
    while (t < text.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == text[t])) {
            ++t;
            ++m;
        } else if (m < mask.size() && mask[m] == U'*') {
            starM = m++;
            starT = t;
        } else if (starM != std::u32string_view::npos) {
            m = starM + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    return m == mask.size();
}

}  // namespace

LongMask::LongMask(std::string_view mask) : mask_(FoldedChars(mask)) {}

bool LongMask::Matches(std::string_view text) const { return Glob(FoldedChars(text), mask_); }
