// How each format writes a row's fields, and the row writer made for a table of
// columns at compile time: every column's value and shape is known to the compiler, so
// that a row is one straight run of stores. app/row_format.cpp instantiates it for the
// program's columns; a test may for a table of its own.
#pragma once

#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "app/row_format.h"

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
// Whether any of eight bytes is not printable ASCII (blank to tilde), which CP437 and
// UTF-8 share; or, for JSON, a quote or a backslash.
template <bool kJson>
constexpr bool AnyOther(std::uint64_t v) {
    std::uint64_t other = ((v - kOnes * 0x20) | v | (v + kOnes)) & kTops;
    if constexpr (kJson) other |= BytesEqual(v, '"') | BytesEqual(v, '\\');
    return other != 0;
}

// Eight bytes at a time while they are plain ASCII, else one byte through its glyph.
template <bool kJson>
char* PutText(char* w, std::string_view cp437, const GlyphTable& table) {
    const char* p = cp437.data();
    const char* end = p + cp437.size();
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            if (!AnyOther<kJson>(v)) {
                std::memcpy(w, p, 8);
                w += 8;
                p += 8;
                continue;
            }
        }
        // A plain byte is copied as it is, so that the next write does not wait for
        // the table.
        const auto c = static_cast<unsigned char>(*p++);
        if (c - 0x20u < 0x5Fu && (!kJson || (c != '"' && c != '\\'))) {
            *w++ = static_cast<char>(c);
            continue;
        }
        const Glyph& g = table[c];
        std::memcpy(w, &g, sizeof g);
        w += g.size;
    }
    return w;
}

inline bool NeedsCsvQuotes(std::string_view text) {
    for (char c : text)
        if (c == ',' || c == '"') return true;
    return false;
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

inline char* PutSizeDigits(char* w, double size) {
    if (size > -9.0e15 && size < 9.0e15) {
        auto whole = static_cast<long long>(size);
        if (static_cast<double>(whole) == size) return std::to_chars(w, w + 24, whole).ptr;
    }
    return std::to_chars(w, w + 400, size, std::chars_format::fixed, 0).ptr;
}

inline char* PutDate(char* w, std::uint16_t packed) {
    const std::optional<CliDate> d = DecodeDosDate(packed);
    if (!d) return w;
    auto two = [&](int v) {
        *w++ = static_cast<char>('0' + v / 10);
        *w++ = static_cast<char>('0' + v % 10);
    };
    two(d->year / 100);
    two(d->year % 100);
    *w++ = '-';
    two(d->month);
    *w++ = '-';
    two(d->day);
    return w;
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
    w = PutText<true>(w, f.head, t);
    if (f.joined) w = Put(w, "\\\\");
    w = PutText<true>(w, f.tail, t);
    *w++ = '"';
    return w;
}

inline char* PutField(char* w, const Field& f, const GlyphTable& t, bool csv) {
    if (csv && (NeedsCsvQuotes(f.head) || NeedsCsvQuotes(f.tail))) {
        *w++ = '"';
        w = PutCsvQuoted(w, f.head, t);
        if (f.joined) *w++ = '\\';
        w = PutCsvQuoted(w, f.tail, t);
        *w++ = '"';
        return w;
    }
    w = PutText<false>(w, f.head, t);
    if (f.joined) *w++ = '\\';
    return PutText<false>(w, f.tail, t);
}

// Inlined in each column, where the shape is a constant.
template <CliFormat kFormat>
[[gnu::always_inline]] inline char* PutValue(char* w, FieldShape shape, const Field& f, const GlyphTable& t) {
    constexpr bool kJson = kFormat == CliFormat::Json;
    switch (shape) {
        case FieldShape::Text: return kJson ? PutJsonText(w, f, t) : PutField(w, f, t, kFormat == CliFormat::Csv);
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
        case FieldShape::Attributes:
            if (kJson) *w++ = '"';
            w = PutAttributes(w, static_cast<std::uint8_t>(f.code));
            if (kJson) *w++ = '"';
            return w;
    }
    return w;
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
[[gnu::always_inline]] inline char* PutColumn(char* w, const RowText& row, const GlyphTable& t) {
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
        if constexpr ((c.kinds & every) == every) return PutValue<kFormat>(w, c.shape, c.value(row), t);
        const Field f = (c.kinds & KindBit(row.kind)) != 0 ? c.value(row) : Field{.none = true};
        return PutValue<kFormat>(w, c.shape, f, t);
    }
}

template <const auto& kColumns, RowLayout kLayout, CliFormat kFormat>
char* PutRowWith(char* w, const RowText& row, const RowTables& tables) {
    const GlyphTable& t = kFormat == CliFormat::Json ? tables.json : tables.utf8;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((w = PutColumn<kColumns, kLayout, I, kFormat>(w, row, t)), ...);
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
    const RowFormat::Writer writer = layout == RowLayout::Entries
                                         ? row_fields::WriterFor<kColumns, RowLayout::Entries>(format)
                                         : row_fields::WriterFor<kColumns, RowLayout::Nodes>(format);
    return RowFormat(format, layout, kColumns, writer);
}
