// How each format writes a row's fields, and the row writer made for a table of
// columns at compile time: every column's value and shape is known to the compiler, so
// that a row is one straight run of stores. app/row_format.cpp instantiates it for the
// program's columns; a test may for a table of its own.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <utility>

#include "app/row_format.h"
#include "platform/base/unicode_text.h"

namespace row_fields {

// A byte's text: up to seven bytes and their count, copied as one eight-byte word.
struct Glyph {
    char bytes[7];
    std::uint8_t size;
};
static_assert(sizeof(Glyph) == 8);
using GlyphTable = std::array<Glyph, 256>;

struct RowTables {
    GlyphTable utf8, json;  // each CP437 byte's UTF-8; for JSON escaped as RFC 8259 asks
    RowTables();
};

inline char* Put(char* w, std::string_view text) {
    std::memcpy(w, text.data(), text.size());
    return w + text.size();
}

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kTops = kOnes << 7;

// The bytes of v that are c, as the top bit of each (exact for the first one; a
// borrow may mark later bytes too, which only sends them the slow way).
constexpr std::uint64_t BytesEqual(std::uint64_t v, unsigned char c) {
    std::uint64_t x = v ^ (kOnes * c);
    return (x - kOnes) & ~x & kTops;
}
// How a text field is written: as it is (TSV), with JSON's escapes, or as CSV writes
// it unquoted, which a comma or a quote in it rules out.
enum class TextMode { Plain, Json, Csv };

// The bytes of eight that are not printable ASCII (blank to tilde), which CP437 and
// UTF-8 share, or that the mode treats apart: the top bit of each, exact for the first
// one (a borrow or carry may mark later bytes too).
template <TextMode kMode>
constexpr std::uint64_t OtherBytes(std::uint64_t v) {
    std::uint64_t other = ((v - kOnes * 0x20) | v | (v + kOnes)) & kTops;
    if constexpr (kMode == TextMode::Json) other |= BytesEqual(v, '"') | BytesEqual(v, '\\');
    if constexpr (kMode == TextMode::Csv) other |= BytesEqual(v, '"') | BytesEqual(v, ',');
    return other;
}

// Whether one byte is plain in the mode (the first lane of OtherBytes is exact).
template <TextMode kMode>
constexpr bool PlainByte(unsigned char c) {
    return (OtherBytes<kMode>(c) & 0x80) == 0;
}

// A byte that ends a plain run: through its glyph; null for CSV's comma or quote. With
// kAscii (a long text, UTF-8, which the table does not convert) null too for any byte
// that is not printable ASCII.
template <TextMode kMode, bool kAscii = false>
char* PutOther(char* w, unsigned char c, const GlyphTable& table) {
    if (kMode == TextMode::Csv && (c == ',' || c == '"')) return nullptr;
    if (kAscii && !PlainByte<TextMode::Plain>(c)) return nullptr;
    const Glyph& g = table[c];
    std::memcpy(w, &g, sizeof g);
    return w + g.size;
}

// One byte at a time: a plain one as it is, any other as PutOther writes it.
template <TextMode kMode, bool kAscii>
char* PutGlyphs(char* w, std::string_view cp437, const GlyphTable& table) {
    for (const char b : cp437) {
        const auto c = static_cast<unsigned char>(b);
        // Copied as it is, so that the next write does not wait for the table.
        if (PlainByte<kMode>(c)) {
            *w++ = static_cast<char>(c);
        } else if ((w = PutOther<kMode, kAscii>(w, c, table)) == nullptr) {
            return nullptr;
        }
    }
    return w;
}

// From at on, eight bytes at a time up to each byte that is not plain, which goes as
// PutOther writes it; the last bytes as the end of the text's last eight.
template <TextMode kMode, bool kAscii>
char* PutTextFrom(char* w, std::string_view cp437, std::size_t at, const GlyphTable& table) {
    const char* p = cp437.data();
    const std::size_t n = cp437.size();
    while (at < n) {
        std::uint64_t v;
        std::size_t take = 8;
        if (n - at >= 8) {
            std::memcpy(&v, p + at, 8);
        } else {
            std::memcpy(&v, p + n - 8, 8);
            take = n - at;
            v >>= 8 * (8 - take);  // the bytes from at on, at the bottom
        }
        const std::uint64_t taken = take == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * take)) - 1;
        const std::uint64_t other = OtherBytes<kMode>(v) & taken;
        std::memcpy(w, &v, 8);
        if (other == 0) {
            w += take;
            at += take;
            continue;
        }
        const auto plain = static_cast<std::size_t>(std::countr_zero(other) / 8);
        w += plain;
        at += plain;
        if ((w = PutOther<kMode, kAscii>(w, static_cast<unsigned char>(p[at++]), table)) == nullptr) return nullptr;
    }
    return w;
}

// A text of plain ASCII is copied in words: eight bytes at a time, the last eight (or,
// below eight, the first and last four) as words that may overlap the ones before.
// From the first word with another byte on, PutTextFrom takes over (PutGlyphs below
// eight bytes). Writes may run past the text's end, inside the room a row has; reads
// stay inside the text. Null when a CSV text needs quotes.
template <TextMode kMode, bool kAscii>
char* PutTextOfAny(char* w, std::string_view cp437, const GlyphTable& table) {
    const char* p = cp437.data();
    const std::size_t n = cp437.size();
    if (n >= 8) {
        std::size_t at = 0;
        std::uint64_t v;
        for (; at + 8 <= n; at += 8) {
            std::memcpy(&v, p + at, 8);
            if (OtherBytes<kMode>(v) != 0) return PutTextFrom<kMode, kAscii>(w + at, cp437, at, table);
            std::memcpy(w + at, &v, 8);
        }
        if (at < n) {
            std::memcpy(&v, p + n - 8, 8);
            if (OtherBytes<kMode>(v) != 0) return PutTextFrom<kMode, kAscii>(w + at, cp437, at, table);
            std::memcpy(w + n - 8, &v, 8);
        }
        return w + n;
    }
    if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        if (OtherBytes<kMode>(head | std::uint64_t{tail} << 32) == 0) {
            std::memcpy(w, &head, 4);
            std::memcpy(w + n - 4, &tail, 4);
            return w + n;
        }
    }
    return PutGlyphs<kMode, kAscii>(w, cp437, table);
}
// An empty text (most comments and archives) costs no call.
template <TextMode kMode, bool kAscii = false>
[[gnu::always_inline]] inline char* PutText(char* w, std::string_view cp437, const GlyphTable& table) {
    return cp437.empty() ? w : PutTextOfAny<kMode, kAscii>(w, cp437, table);
}

inline char* PutCsvQuoted(char* w, std::string_view cp437, const GlyphTable& table) {
    for (char c : cp437) {
        if (c == '"') *w++ = '"';
        const Glyph& g = table[static_cast<unsigned char>(c)];
        std::memcpy(w, &g, sizeof g);
        w += g.size;
    }
    return w;
}

// "00" to "99".
inline constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The eight digits of v (below 10^8), the first in the lowest byte, as values 0 to 9:
// both halves of four digits split into pairs, and the pairs into digits, each step
// in every lane of one word at once (the divisions by 100 and 10 as multiplications
// that are exact in these ranges).
constexpr std::uint64_t EightDigits(std::uint64_t v) {
    const std::uint64_t halves = v / 10000 | (v % 10000) << 32;
    const std::uint64_t high = (halves * 10486 >> 20) & (0x7FULL << 32 | 0x7F);
    const std::uint64_t pairs = (halves - 100 * high) << 16 | high;
    std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000FULL;
    return tens | (pairs - 10 * tens) << 8;
}

// A whole number of up to 20 digits. Below 10^8 (most sizes) as one word of digits,
// its leading zeros shifted out; else two at a time from the table, from the last on,
// then copied as one run of 20 bytes. Either may write past the number's end (a row
// has room behind its end).
inline char* PutWhole(char* w, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        if (v < 100000000) {
            const std::uint64_t digits = EightDigits(v);
            const int zeros = digits == 0 ? 7 : std::countr_zero(digits) / 8;
            const std::uint64_t text = (digits + kOnes * '0') >> (8 * zeros);
            std::memcpy(w, &text, 8);
            return w + 8 - zeros;
        }
    }
    char digits[40];
    char* const end = digits + 20;
    char* p = end;
    for (; v >= 100; v /= 100) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[v % 100 * 2], 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[v * 2], 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
    std::memcpy(w, p, 20);
    return w + (end - p);
}

inline char* PutSizeDigits(char* w, double size) {
    if (size > -9.0e15 && size < 9.0e15) {
        auto whole = static_cast<long long>(size);
        if (static_cast<double>(whole) == size) {
            if (whole < 0) *w++ = '-';
            return PutWhole(w, static_cast<std::uint64_t>(whole < 0 ? -whole : whole));
        }
    }
    return std::to_chars(w, w + 400, size, std::chars_format::fixed, 0).ptr;
}

// The texts of a date's parts, looked up: "1980" to "2107" by the year's 7 bits, and
// "00" to "31" for months and days.
inline constexpr auto kYearTexts = [] {
    std::array<std::array<char, 4>, 128> years{};
    for (int y = 0; y < 128; ++y) {
        const int year = 1980 + y;
        years[static_cast<std::size_t>(y)] = {
            static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
            static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10)};
    }
    return years;
}();
inline constexpr auto kTwoDigits = [] {
    std::array<std::array<char, 2>, 32> texts{};
    for (int v = 0; v < 32; ++v)
        texts[static_cast<std::size_t>(v)] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    return texts;
}();

inline char* PutDate(char* w, std::uint16_t packed) {
    if (!DecodeDosDate(packed)) return w;
    std::memcpy(w, kYearTexts[packed >> 9].data(), 4);
    w[4] = '-';
    std::memcpy(w + 5, kTwoDigits[(packed >> 5) & 0x0F].data(), 2);
    w[7] = '-';
    std::memcpy(w + 8, kTwoDigits[packed & 0x1F].data(), 2);
    return w + 10;
}

inline char* PutAttributes(char* w, std::uint8_t attr) {
    static constexpr std::pair<std::uint8_t, char> kLetters[] = {{0x01, 'R'}, {0x02, 'H'}, {0x04, 'S'},
                                                                 {0x08, 'V'}, {0x10, 'D'}, {0x20, 'A'}};
    for (auto [bit, letter] : kLetters)
        if ((attr & bit) != 0) *w++ = letter;
    return w;
}

inline char* PutJsonText(char* w, const Field& f, const GlyphTable& t) {
    *w++ = '"';
    w = PutText<TextMode::Json>(w, f.head, t);
    if (f.joined) w = Put(w, "\\\\");
    w = PutText<TextMode::Json>(w, f.tail, t);
    *w++ = '"';
    return w;
}

// A TSV field, or a CSV one: written unquoted first, and again in quotes when it holds
// a comma or a quote (rare), which the unquoted write finds on its way.
template <bool kCsv>
[[gnu::always_inline]] inline char* PutField(char* w, const Field& f, const GlyphTable& t) {
    constexpr TextMode kMode = kCsv ? TextMode::Csv : TextMode::Plain;
    char* end = PutText<kMode>(w, f.head, t);
    if (end != nullptr && f.joined) *end++ = '\\';
    if (end != nullptr) end = PutText<kMode>(end, f.tail, t);
    if (kCsv && end == nullptr) {
        *w++ = '"';
        w = PutCsvQuoted(w, f.head, t);
        if (f.joined) *w++ = '\\';
        w = PutCsvQuoted(w, f.tail, t);
        *w++ = '"';
        return w;
    }
    return end;
}

// Whether every byte of text is printable ASCII (blank to tilde), which every form of a
// text (CP437, UTF-8, a long text as shown) writes as it is: eight bytes at a time.
// The last eight bytes (or, below eight, the first and last four) as words that may
// overlap the ones before.
inline bool PlainAscii(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t v;
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 <= n; at += 8) {
            std::memcpy(&v, p + at, 8);
            if (OtherBytes<TextMode::Plain>(v) != 0) return false;
        }
        std::memcpy(&v, p + n - 8, 8);
        return OtherBytes<TextMode::Plain>(v) == 0;
    }
    if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return OtherBytes<TextMode::Plain>(head | std::uint64_t{tail} << 32) == 0;
    }
    for (std::size_t at = 0; at < n; ++at)
        if (!PlainByte<TextMode::Plain>(static_cast<unsigned char>(p[at]))) return false;
    return true;
}

// A long name or path (UTF-8 as every output shows it), cut to kLongTextBytes at a
// character; quoted for CSV when needed, escaped for JSON. One of plain ASCII that
// fits, the usual one, is written as a short text is, without a copy; any other byte
// (or, for CSV, a comma or quote) sends it the whole way.
template <CliFormat kFormat>
char* PutLongText(char* w, const Field& f, const GlyphTable& t) {
    constexpr bool kJson = kFormat == CliFormat::Json;
    if (f.head.size() + f.tail.size() < kLongTextBytes) {
        constexpr TextMode kMode = kJson ? TextMode::Json : kFormat == CliFormat::Csv ? TextMode::Csv : TextMode::Plain;
        const bool joined = f.joined && !f.head.empty() && f.head.back() != '\\';
        char* v = w;
        if (kJson) *v++ = '"';
        v = PutText<kMode, true>(v, f.head, t);
        if (v != nullptr && joined) v = kJson ? Put(v, "\\\\") : Put(v, "\\");
        if (v != nullptr) v = PutText<kMode, true>(v, f.tail, t);
        if (v != nullptr) {
            if (kJson) *v++ = '"';
            return v;
        }
    }
    std::string shown = plat::ShownUtf8(f.head);
    if (f.joined) {
        if (!shown.empty() && shown.back() != '\\') shown += '\\';
        shown += plat::ShownUtf8(f.tail);
    }
    if (shown.size() > kLongTextBytes) {
        std::size_t cut = kLongTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown.resize(cut);
    }
    if constexpr (kFormat == CliFormat::Json) {
        *w++ = '"';
        for (char c : shown) {
            if (c == '"' || c == '\\') *w++ = '\\';
            *w++ = c;
        }
        *w++ = '"';
        return w;
    } else if constexpr (kFormat == CliFormat::Csv) {
        if (shown.find_first_of(",\"") == std::string::npos) return Put(w, shown);
        *w++ = '"';
        for (char c : shown) {
            if (c == '"') *w++ = '"';
            *w++ = c;
        }
        *w++ = '"';
        return w;
    } else {
        return Put(w, shown);
    }
}

// Inlined in each column, where the shape is a constant.
template <CliFormat kFormat>
[[gnu::always_inline]] inline char* PutValue(char* w, FieldShape shape, const Field& f, const GlyphTable& t) {
    constexpr bool kJson = kFormat == CliFormat::Json;
    switch (shape) {
        case FieldShape::Text:
            if constexpr (kJson) return PutJsonText(w, f, t);
            return PutField<kFormat == CliFormat::Csv>(w, f, t);
        case FieldShape::Word:
            if (kJson) *w++ = '"';
            w = Put(w, f.head);
            if (kJson) *w++ = '"';
            return w;
        case FieldShape::Size:
            if (!f.none) return PutSizeDigits(w, f.number);
            return kJson ? Put(w, "null") : w;
        case FieldShape::Date: {
            if (!kJson) return PutDate(w, static_cast<std::uint16_t>(f.code));
            *w = '"';
            char* dated = PutDate(w + 1, static_cast<std::uint16_t>(f.code));
            if (dated == w + 1) return Put(w, "null");
            *dated++ = '"';
            return dated;
        }
        case FieldShape::LongText: return PutLongText<kFormat>(w, f, t);
        case FieldShape::Attributes:
            if (kJson) *w++ = '"';
            w = PutAttributes(w, static_cast<std::uint8_t>(f.code));
            if (kJson) *w++ = '"';
            return w;
    }
    return w;
}

// The heads of the columns that show a node's texts (RowColumn::nodeHead), as the
// format writes them, kept from the row that wrote them first: the other rows of the
// node copy them. A head is kept while it is short, and for CSV while it needs no
// quotes and for a long text while it is plain ASCII (the fields it is written in
// otherwise take the whole way).
struct HeadCache {
    static constexpr std::size_t kMostText = 128;
    // The room of a kept head: its text escaped (at most seven bytes a byte), rounded
    // up to the 16-byte steps it is copied in.
    static constexpr std::size_t kRoom = kMostText * 7 + 16;
    struct Head {
        std::uint64_t node = 0;
        const char* text = nullptr;  // the head it was made of, with its size
        std::size_t textSize = 0;
        bool kept = false;
        std::size_t size = 0;
        char bytes[kRoom];
    };
    std::array<Head, 32> heads;  // per column
};

// A value whose head is the node's text: the head as kept, then the rest as PutValue
// writes it; the whole value as PutValue writes it where the head is not kept.
template <CliFormat kFormat>
[[gnu::always_inline]] inline char* PutWithHead(char* w, FieldShape shape, const Field& f, const GlyphTable& t,
                                                HeadCache::Head& head, std::uint64_t node) {
    constexpr bool kJson = kFormat == CliFormat::Json;
    constexpr TextMode kMode = kJson ? TextMode::Json : kFormat == CliFormat::Csv ? TextMode::Csv : TextMode::Plain;
    const bool longText = shape == FieldShape::LongText;
    if (head.node != node || head.text != f.head.data() || head.textSize != f.head.size()) {
        head.node = node;
        head.text = f.head.data();
        head.textSize = f.head.size();
        char* end = nullptr;
        if (f.head.size() <= HeadCache::kMostText)
            end = longText ? PutText<kMode, true>(head.bytes, f.head, t) : PutText<kMode>(head.bytes, f.head, t);
        head.kept = end != nullptr;
        head.size = head.kept ? static_cast<std::size_t>(end - head.bytes) : 0;
    }
    if (!head.kept || (longText && f.head.size() + f.tail.size() >= kLongTextBytes))
        return PutValue<kFormat>(w, shape, f, t);
    const bool joined = f.joined && (!longText || (!f.head.empty() && f.head.back() != '\\'));
    char* start = w;
    if (kJson) *w++ = '"';
    // In steps of 16 bytes: a row has room behind its end.
    for (std::size_t at = 0; at < head.size; at += 16) std::memcpy(w + at, head.bytes + at, 16);
    w += head.size;
    if (joined) w = kJson ? Put(w, "\\\\") : Put(w, "\\");
    char* end = longText ? PutText<kMode, true>(w, f.tail, t) : PutText<kMode>(w, f.tail, t);
    // The tail needs CSV's quotes, or is a long text of other bytes.
    if (end == nullptr) return PutValue<kFormat>(start, shape, f, t);
    if (kJson) *end++ = '"';
    return end;
}

// The columns of kColumns that kLayout shows, as bits.
template <const auto& kColumns, RowLayout kLayout>
constexpr std::uint32_t kShown = [] {
    std::uint32_t shown = 0;
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
        if (IsShown(kColumns[i], kLayout)) shown |= 1u << i;
    return shown;
}();

// Column I of kColumns, when shown: its separator (or JSON key) and its value.
template <const auto& kColumns, RowLayout kLayout, std::size_t I, CliFormat kFormat>
[[gnu::always_inline]] inline char* PutColumn(char* w, const RowText& row, const GlyphTable& t, HeadCache& heads) {
    constexpr RowColumn c = kColumns[I];
    constexpr std::uint32_t shown = kShown<kColumns, kLayout>;
    if constexpr ((shown & (1u << I)) == 0) {
        return w;
    } else {
        constexpr bool first = (shown & ((1u << I) - 1)) == 0;
        if constexpr (kFormat == CliFormat::Json) {
            *w++ = first ? '{' : ',';
            *w++ = '"';
            w = Put(w, c.name);
            w = Put(w, "\":");
        } else if constexpr (!first) {
            *w++ = kFormat == CliFormat::Csv ? ',' : '\t';
        }
        // Every row of the Entries layout is an entry.
        constexpr RowKinds every = kLayout == RowLayout::Entries ? KindBit(NodeKind::Entry) : kEveryKind;
        const Field f =
            (c.kinds & every) == every || (c.kinds & KindBit(row.kind)) != 0 ? c.value(row) : Field{.none = true};
        if constexpr (c.nodeHead) {
            if (row.node != 0) return PutWithHead<kFormat>(w, c.shape, f, t, heads.heads[I], row.node);
        }
        return PutValue<kFormat>(w, c.shape, f, t);
    }
}

template <const auto& kColumns, RowLayout kLayout, CliFormat kFormat>
char* PutRowWith(char* w, const RowText& row, const RowTables& tables, HeadCache& heads) {
    const GlyphTable& t = kFormat == CliFormat::Json ? tables.json : tables.utf8;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((w = PutColumn<kColumns, kLayout, I, kFormat>(w, row, t, heads)), ...);
    }
    (std::make_index_sequence<std::size(kColumns)>{});
    if constexpr (kFormat == CliFormat::Json) return Put(w, "}\n");
    return kFormat == CliFormat::Csv ? Put(w, "\r\n") : Put(w, "\n");
}

template <const auto& kColumns, RowLayout kLayout>
constexpr RowFormat::Writer WriterFor(CliFormat format) {
    switch (format) {
        case CliFormat::Tsv: return PutRowWith<kColumns, kLayout, CliFormat::Tsv>;
        case CliFormat::Csv: return PutRowWith<kColumns, kLayout, CliFormat::Csv>;
        case CliFormat::Json: break;
    }
    return PutRowWith<kColumns, kLayout, CliFormat::Json>;
}

}  // namespace row_fields

// The rows of format for the columns of kColumns (at most 32), as layout shows them.
template <const auto& kColumns>
RowFormat RowFormatOf(CliFormat format, RowLayout layout) {
    static_assert(std::size(kColumns) <= 32);
    RowFormat::Writer writer = row_fields::WriterFor<kColumns, RowLayout::Entries>(format);
    if (layout == RowLayout::Nodes) writer = row_fields::WriterFor<kColumns, RowLayout::Nodes>(format);
    if (layout == RowLayout::Groups) writer = row_fields::WriterFor<kColumns, RowLayout::Groups>(format);
    return RowFormat(format, layout, kColumns, writer);
}
