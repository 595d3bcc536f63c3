// A line is taken in two steps: its end is looked for first, sixteen bytes at a time
// (SSE2) or eight (a test across a 64-bit word), then its fields are parsed up to it.
#include "catalog/plain_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catalog/text_cursor.h"

namespace {

constexpr std::size_t kNameChars = 12;
constexpr std::size_t kCommentChars = 80;
constexpr bool kWordSteps = std::endian::native == std::endian::little;
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kTops = kOnes << 7;

bool IsTextEnd(char c) { return c == '\r' || c == '\n' || c == TextCursor::kCtrlZ; }

std::uint64_t Load(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
unsigned FirstByte(std::uint64_t tops) { return static_cast<unsigned>(std::countr_zero(tops)) / 8; }

// The bytes of v (loaded little-endian) that are c, as the top bit of each. A borrow
// may mark bytes above the first one wrongly, never bytes below it, so FirstByte is
// exact.
std::uint64_t BytesEqual(std::uint64_t v, unsigned char c) {
    std::uint64_t x = v ^ (kOnes * c);
    return (x - kOnes) & ~x & kTops;
}
std::uint64_t TextEnds(std::uint64_t v) {
    return BytesEqual(v, '\r') | BytesEqual(v, '\n') | BytesEqual(v, TextCursor::kCtrlZ);
}

// The top bit of each byte of v that is not a digit; exact per byte (no carry crosses
// a byte).
std::uint64_t NotDigits(std::uint64_t v) {
    const std::uint64_t digits = v ^ (kOnes * '0');
    return (((digits & ~kTops) + kOnes * (0x80 - 10)) | digits) & kTops;
}

// The number the eight digit bytes of v give, the first byte the most significant;
// zero bytes count as zeros.
std::uint64_t DigitsValue(std::uint64_t v) {
    std::uint64_t n = v & (kOnes * 0x0F);
    n = n * 10 + (n >> 8);
    return (((n & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((n >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
}

// A number as the field read takes it, when it is [-]digits (at most maxDigits)
// after blanks and before a blank or control character, all before lineEnd (which is
// a line end, so it ends the digits).
// Inlined, so that its outputs stay in registers instead of memory.
[[gnu::always_inline]] inline bool TakeNumber(const char*& at, const char* lineEnd, unsigned maxDigits, bool& negative,
                                              std::uint64_t& magnitude) {
    const char* p = at;  // locals, so that the loops keep them in registers
    while (p < lineEnd && static_cast<unsigned char>(*p) <= ' ') ++p;
    bool minus = *p == '-';
    p += minus;
    const char* digits = p;
    std::uint64_t m = 0;
    if (kWordSteps && lineEnd - p >= 8) {
        // Up to seven digits (attributes, dates) taken from one word: the byte loop
        // below costs several instructions a digit.
        const std::uint64_t v = Load(p);
        if (const std::uint64_t notDigits = NotDigits(v); notDigits != 0) {
            const unsigned k = FirstByte(notDigits);
            negative = minus;
            magnitude = k == 0 ? 0 : DigitsValue(v << (8 * (8 - k)));
            at = p + k;
            return k > 0 && k <= maxDigits && static_cast<unsigned char>(p[k]) <= ' ';
        }
    }
    // Too many digits wrap m harmlessly: the number is turned away below.
    for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) m = m * 10 + d;
    at = p;
    negative = minus;
    magnitude = m;
    return p > digits && static_cast<std::size_t>(p - digits) <= maxDigits && p < lineEnd &&
           static_cast<unsigned char>(*p) <= ' ';
}

// The size as the writer lays it out, right-aligned in 8 characters between blanks
// (" ----1234 "), at p: eight bytes read as one word. False, having taken nothing, for
// any other form, which TakeNumber then reads.
bool TakeAlignedSize(const char*& p, const char* lineEnd, std::uint64_t& magnitude) {
    if (lineEnd - p < 10 || p[0] != ' ' || p[9] != ' ') return false;
    const std::uint64_t v = Load(p + 1);
    // Exact per byte (no carry crosses a byte): the top bit of each byte that is not a
    // blank, and of each that is not a digit.
    const std::uint64_t blanks = v ^ (kOnes * ' ');
    const std::uint64_t notBlank = (((blanks & ~kTops) + ~kTops) | blanks) & kTops;
    if ((notBlank & NotDigits(v)) != 0 || notBlank == 0) return false;
    const int leading = std::countr_zero(notBlank) / 8;  // blanks first, then only digits
    if (notBlank != kTops << (8 * leading)) return false;
    magnitude = DigitsValue(v);  // blanks read as zeros
    p += 9;
    return true;
}

// Passes the line end at p (CR, LF or CR LF); null when there is none, or when a CR
// ends the buffer (an LF may follow it in the part not yet read, or the file may end
// there, which cuts the line short).
const char* PassLineEnd(const char* p, const char* end) {
    if (p == end || *p == TextCursor::kCtrlZ) return nullptr;
    if (*p == '\n') return p + 1;
    if (p + 1 < end) return p[1] == '\n' ? p + 2 : p + 1;
    return nullptr;
}

// The first CR, LF or ^Z from p on, or end.
const char* FindTextEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), eof = _mm_set1_epi8(TextCursor::kCtrlZ);
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, eof));
        if (int mask = _mm_movemask_epi8(hit)) return p + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    if constexpr (kWordSteps) {
        for (; end - p >= 8; p += 8)
            if (std::uint64_t hit = TextEnds(Load(p))) return p + FirstByte(hit);
    }
    while (p < end && !IsTextEnd(*p)) ++p;
    return p;
}

#if defined(__SSE2__)
// The line as the writer lays it out, its first 32 bytes "32      997 23958 FTF...":
// an attribute of 1 to 8 digits, blanks, a size of 1 to 8 digits, blanks, a date of 1
// to 8 digits, one blank and three flags that are no line end; then the name up to the
// line end. Each byte's class comes from compares of 16 bytes at a time, the fields'
// bounds from the bits of the classes; the numbers are left as their digits. A line of any other form, and one without
// 48 bytes in the buffer, is left to the general parser (which gives the same fields for this form), with nullptr.
const char* ParseWriterEntry(const char* p, const char* end, EntryFields& f, std::string_view& name,
                             EntryDigits& held) {
    if (end - p < 48) return nullptr;  // room for the loads below
    // Sixteen bytes' classes, as bits.
    struct Classes {
        std::uint64_t digits, blanks, ends;
    };
    auto classes = [p](unsigned at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        // Digits: '0' to '9' shifted to the lowest signed values, then one compare.
        const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>('0' + 0x80)));
        const __m128i digit = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-0x80 + 10)));
        const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
        const __m128i eof = _mm_cmpeq_epi8(v, _mm_set1_epi8(TextCursor::kCtrlZ));
        auto bits = [at](__m128i m) { return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(m))} << at; };
        return Classes{bits(digit), bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))),
                       bits(_mm_or_si128(_mm_or_si128(cr, lf), eof))};
    };
    const Classes c0 = classes(0), c1 = classes(16);
    const std::uint64_t digits = c0.digits | c1.digits, blanks = c0.blanks | c1.blanks;
    // The line end first, from the classes alone: the next line does not wait for the
    // fields of this one. The writer's lines end within 48 bytes.
    const std::uint64_t ends = c0.ends | c1.ends | classes(32).ends;
    const char* lineEnd = ends != 0 ? p + std::countr_zero(ends) : FindTextEnd(p + 48, end);
    const char* next = PassLineEnd(lineEnd, end);
    // The first position from `from` on whose byte is not in the set (32 when all are).
    auto runEnd = [](std::uint64_t set, unsigned from) {
        return static_cast<unsigned>(std::countr_one(set >> from)) + from;
    };
    const unsigned attrEnd = runEnd(digits, 0);
    const unsigned sizeStart = runEnd(blanks, attrEnd);
    const unsigned sizeEnd = runEnd(digits, sizeStart);
    const unsigned dateStart = runEnd(blanks, sizeEnd);
    const unsigned dateEnd = runEnd(digits, dateStart);
    const char* nameStart = p + dateEnd + 4;
    // No line end among the numbers and the flags (digits and blanks are none).
    if (next == nullptr || lineEnd < nameStart || attrEnd == 0 || attrEnd > 8 || sizeStart == attrEnd ||
        sizeEnd == sizeStart || sizeEnd - sizeStart > 8 || dateStart == sizeEnd || dateEnd == dateStart ||
        dateEnd - dateStart > 8 || dateEnd + 4 > 32 || (blanks >> dateEnd & 1) == 0)
        return nullptr;
    // The digits at the top of a word, the bytes below them zeros.
    auto word = [p](unsigned from, unsigned to) { return Load(p + from) << (8 * (8 - (to - from))); };
    held = {word(0, attrEnd), word(sizeStart, sizeEnd), word(dateStart, dateEnd)};
    const char* flags = p + dateEnd + 1;
    f.hasComment = flags[0] == 'T';
    f.hasNext = flags[1] == 'T';
    f.hasChild = flags[2] == 'T';
    name = std::string_view(nameStart, std::min(kNameChars, static_cast<std::size_t>(lineEnd - nameStart)));
    return next;
}
#endif

}  // namespace

// Digit limits: what the field reads give exactly (a size of up to 15 digits is a
// whole double; other forms go to the field reads).
void TakeNumbers(const EntryDigits& digits, EntryFields& f) {
    f.attr = static_cast<std::int64_t>(DigitsValue(digits.attr));
    f.size = static_cast<double>(DigitsValue(digits.size));
    f.date = static_cast<std::int64_t>(DigitsValue(digits.date));
}

const char* ParsePlainEntry(const char* p, const char* end, EntryFields& f, std::string_view& name) {
    EntryDigits digits;
    bool held = false;
    const char* next = ParsePlainEntry(p, end, f, name, digits, held);
    if (held) TakeNumbers(digits, f);
    return next;
}

const char* ParsePlainEntry(const char* p, const char* end, EntryFields& f, std::string_view& name, EntryDigits& digits,
                            bool& held) {
#if defined(__SSE2__)
    if (kWordSteps)
        if (const char* next = ParseWriterEntry(p, end, f, name, digits)) {
            held = true;
            return next;
        }
#endif
    held = false;
    const char* lineEnd = FindTextEnd(p, end);
    const char* next = PassLineEnd(lineEnd, end);
    bool negAttr, negSize, negDate;
    std::uint64_t a, s, d;
    if (next == nullptr || !TakeNumber(p, lineEnd, 18, negAttr, a)) return nullptr;
    if constexpr (kWordSteps) {
        negSize = false;
        if (!TakeAlignedSize(p, lineEnd, s) && !TakeNumber(p, lineEnd, 15, negSize, s)) return nullptr;
    } else if (!TakeNumber(p, lineEnd, 15, negSize, s)) {
        return nullptr;
    }
    if (!TakeNumber(p, lineEnd, 18, negDate, d) || lineEnd - p < 4) return nullptr;
    f.attr = negAttr ? -static_cast<std::int64_t>(a) : static_cast<std::int64_t>(a);
    f.size = negSize ? -static_cast<double>(s) : static_cast<double>(s);
    f.date = negDate ? -static_cast<std::int64_t>(d) : static_cast<std::int64_t>(d);
    f.hasComment = p[1] == 'T';  // p[0] is the separator after the date
    f.hasNext = p[2] == 'T';
    f.hasChild = p[3] == 'T';
    name = std::string_view(p + 4, std::min(kNameChars, static_cast<std::size_t>(lineEnd - p - 4)));
    return next;
}

const char* ParsePlainComment(const char* p, const char* end, std::string_view& text) {
    const char* lineEnd = FindTextEnd(p, end);
    const char* next = PassLineEnd(lineEnd, end);
    if (next != nullptr) text = std::string_view(p, std::min(kCommentChars, static_cast<std::size_t>(lineEnd - p)));
    return next;
}
