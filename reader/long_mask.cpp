#include "reader/long_mask.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/unicode_text.h"

namespace {

constexpr std::uint64_t kHigh = 0x8080808080808080ULL, kLanes = 0x0101010101010101ULL;

// The folded characters of a text (a byte that starts no UTF-8 sequence as U+FFFD).
std::u32string FoldedChars(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) out += plat::FoldedChar(plat::Utf8CharAt(text, i, n));
    return out;
}

char32_t FoldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char32_t>(c + 32) : static_cast<char32_t>(c); }

// The glob with one star's backtrack: linear in the usual masks. at(t) is the folded
// character t of a text of size characters.
template <typename At>
bool Glob(std::size_t size, At at, std::u32string_view mask) {
    std::size_t t = 0, m = 0, starM = std::u32string_view::npos, starT = 0;
    while (t < size) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == at(t))) {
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

std::uint64_t Load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The only characters beyond ASCII that fold into it (İ ı ſ and the Kelvin sign): a
// mask character other than these is in a folded text only where the text has its
// ASCII byte (a test holds the table of folds to this).
bool FoldsFromBeyondAscii(char32_t c) { return c == U'i' || c == U'k' || c == U's'; }

}  // namespace

void LongMask::RunFilter::Prepare(std::u32string_view mask) {
    // Two neighbours, or one character, that every match holds: plain ASCII (not NUL,
    // which pads short texts), best of all two that only ASCII bytes fold to.
    auto plain = [&](std::size_t i) { return mask[i] != U'*' && mask[i] != U'?' && mask[i] != 0 && mask[i] < 0x80; };
    auto safe = [&](std::size_t i) { return !FoldsFromBeyondAscii(mask[i]); };
    int bestScore = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (!plain(i)) continue;
        const bool pairHere = i + 1 < mask.size() && plain(i + 1);
        const int score = pairHere ? (safe(i) && safe(i + 1) ? 4 : 2) : (safe(i) ? 3 : 1);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (bestScore == 0) return;
    usable = true;
    single = bestScore == 1 || bestScore == 3;
    anyText = bestScore >= 3;
    for (std::size_t k = 0; k < (single ? 1u : 2u); ++k) {
        // A folded letter comes from its two cases, which differ in one bit; anything
        // else in ASCII from itself.
        const auto c = static_cast<std::uint64_t>(mask[best + k]);
        const bool letter = c >= 'a' && c <= 'z';
        pair[k] = {letter ? 0x20 * kLanes : 0, c * kLanes};
    }
}

bool LongMask::RunFilter::MayHold(std::string_view text, bool& ascii) const {
    // The high bit of each byte of w that is one of bytes, and perhaps of some after
    // such a byte (a borrow runs on from it): too many, never too few.
    auto found = [](std::uint64_t w, const Bytes& bytes) {
        const std::uint64_t x = (w | bytes.either) ^ bytes.value;
        return (x - kLanes) & ~x & kHigh;
    };
    auto hits = [&](std::uint64_t w) -> std::uint64_t {
        if (single) return found(w, pair[0]);
        const std::uint64_t second = found(w, pair[1]);
        return found(w, pair[0]) & (std::endian::native == std::endian::little ? second >> 8 : second << 8);
    };
    const std::size_t n = text.size();
    std::uint64_t high = 0, any = 0;
    auto look = [&](const char* p) {
        const std::uint64_t w = Load8(p);
        high |= w & kHigh;
        any |= hits(w);
    };
    if (n < 8) {
        char padded[8] = {};  // NUL is no mask character
        std::memcpy(padded, text.data(), n);
        look(padded);
    } else {
        // Looks 7 bytes apart and the last 8: every pair of neighbours is inside one.
        // The first four, enough for most names, without a branch on the length.
        const std::size_t last = n - 8;
        for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{14}, std::size_t{21}})
            look(text.data() + std::min(at, last));
        for (std::size_t at = 28; at < last; at += 7) look(text.data() + at);
        if (last > 21) look(text.data() + last);
    }
    ascii = high == 0;
    return any != 0;
}

LongMask::LongMask(std::string_view mask) : mask_(FoldedChars(mask)) {
    for (char32_t c : mask_) {
        if (c == U'*')
            hasStar_ = true;
        else
            ++plainChars_;
    }
    run_.Prepare(mask_);
    firstOnlyAscii_ =
        !mask_.empty() && mask_[0] != U'*' && mask_[0] != U'?' && mask_[0] < 0x80 && !FoldsFromBeyondAscii(mask_[0]);
}

bool LongMask::MatchesAscii(std::string_view text) const {
    if (hasStar_ ? text.size() < plainChars_ : text.size() != plainChars_) return false;
    return Glob(
        text.size(), [text](std::size_t t) { return FoldedAscii(text[t]); }, mask_);
}

bool LongMask::Matches(std::string_view text) const {
    // A plain first character of the mask that the text's first byte does not fold to.
    if (firstOnlyAscii_ && (text.empty() || FoldedAscii(text[0]) != mask_[0])) return false;
    bool ascii = true;
    if (run_.usable) {
        const bool mayHold = run_.MayHold(text, ascii);
        if (!mayHold && (ascii || run_.anyText)) return false;
    } else {
        for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) return MatchesAscii(text);
    // Other texts folded character by character; most fit in a buffer here.
    std::array<char32_t, 128> buffer;
    std::u32string longer;
    char32_t* folded = buffer.data();
    if (text.size() > buffer.size()) {
        longer.resize(text.size());
        folded = longer.data();
    }
    std::size_t count = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n)
        folded[count++] = plat::FoldedChar(plat::Utf8CharAt(text, i, n));
    return Glob(
        count, [folded](std::size_t t) { return folded[t]; }, mask_);
}
