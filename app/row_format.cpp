// Rows are put straight into the caller's buffer: each CP437 byte through a table of
// its UTF-8 bytes (one for JSON with its escapes), numbers by std::to_chars.
#include "app/row_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/base/cp437.h"

namespace {

// A byte's text: up to seven bytes and their count, copied as one eight-byte word.
struct Glyph {
    char bytes[7];
    std::uint8_t size;
};
static_assert(sizeof(Glyph) == 8);
using GlyphTable = std::array<Glyph, 256>;

Glyph GlyphOf(std::string_view text) {
    Glyph g{};
    std::memcpy(g.bytes, text.data(), text.size());
    g.size = static_cast<std::uint8_t>(text.size());
    return g;
}

// The UTF-8 of each CP437 byte; for JSON, escaped as RFC 8259 asks (a quote, a
// backslash and control characters; no glyph is one, but the escaper does not rely on
// that).
}  // namespace

struct RowTables {
    GlyphTable utf8, json;
    RowTables() {
        for (int c = 0; c < 256; ++c) {
            std::string text;
            plat::AppendUtf8(plat::Cp437ToUnicode(static_cast<std::uint8_t>(c)), text);
            utf8[static_cast<std::size_t>(c)] = GlyphOf(text);
            std::string escaped;
            for (char b : text) {
                auto u = static_cast<unsigned char>(b);
                if (b == '"' || b == '\\') {
                    escaped += '\\';
                    escaped += b;
                } else if (u < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    escaped += "\\u00";
                    escaped += kHex[u >> 4];
                    escaped += kHex[u & 15];
                } else {
                    escaped += b;
                }
            }
            json[static_cast<std::size_t>(c)] = GlyphOf(escaped);
        }
    }
};

namespace {

constexpr std::size_t kNameChars = 12;
constexpr std::size_t kTextChars = 80;

constexpr std::string_view kKindNames[] = {"volume", "directory", "archive", "entry"};
constexpr std::string_view kColumns[] = {"volume", "path", "name", "size", "date", "attributes", "archive", "comment"};

char* Put(char* w, std::string_view text) {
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

bool NeedsCsvQuotes(std::string_view text) {
    for (char c : text)
        if (c == ',' || c == '"') return true;
    return false;
}

char* PutCsvQuoted(char* w, std::string_view cp437, const GlyphTable& table) {
    for (char c : cp437) {
        if (c == '"') *w++ = '"';
        const Glyph& g = table[static_cast<unsigned char>(c)];
        std::memcpy(w, &g, sizeof g);
        w += g.size;
    }
    return w;
}

// A text field made of head, and of "\" and tail when joined (an entry's path).
struct TextField {
    TextField(std::string_view h = {}, std::string_view t = {}, bool j = false) : head(h), tail(t), joined(j) {}
    std::string_view head, tail;
    bool joined;
};

char* PutSizeDigits(char* w, double size) {
    if (size > -9.0e15 && size < 9.0e15) {
        auto whole = static_cast<long long>(size);
        if (static_cast<double>(whole) == size) return std::to_chars(w, w + 24, whole).ptr;
    }
    return std::to_chars(w, w + 400, size, std::chars_format::fixed, 0).ptr;
}

// As DecodeDosDate, kept here so that it is inlined in every row.
std::optional<CliDate> DateOf(std::uint16_t packed) {
    const int year = 1980 + (packed >> 9), month = (packed >> 5) & 0x0F, day = packed & 0x1F;
    static constexpr int kDays[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month]) return std::nullopt;
    if (month == 2 && day == 29 && !((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return std::nullopt;
    return CliDate{year, month, day};
}

char* PutDate(char* w, std::uint16_t packed) {
    const std::optional<CliDate> d = DateOf(packed);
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

char* PutAttributes(char* w, std::uint8_t attr) {
    static constexpr std::pair<std::uint8_t, char> kLetters[] = {{0x01, 'R'}, {0x02, 'H'}, {0x04, 'S'},
                                                                 {0x08, 'V'}, {0x10, 'D'}, {0x20, 'A'}};
    for (auto [bit, letter] : kLetters)
        if ((attr & bit) != 0) *w++ = letter;
    return w;
}

char* PutJsonText(char* w, std::string_view key, const TextField& f, const GlyphTable& t) {
    w = Put(w, key);
    w = PutText<true>(w, f.head, t);
    if (f.joined) w = Put(w, "\\\\");
    w = PutText<true>(w, f.tail, t);
    *w++ = '"';
    return w;
}

char* PutField(char* w, const TextField& f, const GlyphTable& t, bool csv) {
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

bool HasSize(const RowText& row) { return row.size && std::isfinite(*row.size); }

}  // namespace

std::optional<std::string> WholeNumberText(double size) {
    if (!std::isfinite(size)) return std::nullopt;
    char text[400];
    return std::string(text, PutSizeDigits(text, size));
}

RowFormat::RowFormat(CliFormat format, bool withKind)
    : format_(format), withKind_(withKind), tables_(std::make_shared<const RowTables>()) {}

char* RowFormat::PutHeader(char* w) const {
    if (format_ != CliFormat::Csv) return w;
    if (withKind_) w = Put(w, "kind,");
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        if (i > 0) *w++ = ',';
        w = Put(w, kColumns[i]);
    }
    return Put(w, "\r\n");
}

std::string RowFormat::Row(const RowText& row) const {
    char line[kRowRoom];
    return std::string(line, PutRow(line, row));
}

char* RowFormat::PutRow(char* w, const RowText& row) const {
    const RowTables& tables = *tables_;
    const std::string_view volume = row.volume.substr(0, kNameChars);
    const std::string_view directory = row.directory.substr(0, kTextChars);
    const std::string_view name = row.name.substr(0, kNameChars);
    const std::string_view comment = row.comment.substr(0, kTextChars);
    TextField path;
    if (row.kind == NodeKind::Entry) path = TextField(directory, name, true);
    if (row.kind == NodeKind::Directory || row.kind == NodeKind::Archive) path = TextField(directory);
    const TextField archive(row.kind == NodeKind::Entry ? row.archive.substr(0, kTextChars) : std::string_view{});
    const std::string_view kind = kKindNames[static_cast<int>(row.kind)];

    if (format_ == CliFormat::Json) {
        const GlyphTable& t = tables.json;
        *w++ = '{';
        if (withKind_) {
            w = Put(w, "\"kind\":\"");
            w = Put(w, kind);
            w = Put(w, "\",");
        }
        w = PutJsonText(w, "\"volume\":\"", TextField(volume), t);
        w = PutJsonText(w, ",\"path\":\"", path, t);
        w = PutJsonText(w, ",\"name\":\"", TextField(name), t);
        w = Put(w, ",\"size\":");
        w = HasSize(row) ? PutSizeDigits(w, *row.size) : Put(w, "null");
        w = Put(w, ",\"date\":");
        *w = '"';
        if (char* dated = PutDate(w + 1, row.date); dated != w + 1) {
            w = dated;
            *w++ = '"';
        } else {
            w = Put(w, "null");
        }
        w = Put(w, ",\"attributes\":\"");
        w = PutAttributes(w, row.attr);
        w = PutJsonText(w, "\",\"archive\":\"", archive, t);
        w = PutJsonText(w, ",\"comment\":\"", TextField(comment), t);
        return Put(w, "}\n");
    }

    const bool csv = format_ == CliFormat::Csv;
    const char separator = csv ? ',' : '\t';
    const GlyphTable& t = tables.utf8;
    if (withKind_) {
        w = Put(w, kind);
        *w++ = separator;
    }
    w = PutField(w, TextField(volume), t, csv);
    *w++ = separator;
    w = PutField(w, path, t, csv);
    *w++ = separator;
    w = PutField(w, TextField(name), t, csv);
    *w++ = separator;
    if (HasSize(row)) w = PutSizeDigits(w, *row.size);
    *w++ = separator;
    w = PutDate(w, row.date);
    *w++ = separator;
    w = PutAttributes(w, row.attr);
    *w++ = separator;
    w = PutField(w, archive, t, csv);
    *w++ = separator;
    w = PutField(w, TextField(comment), t, csv);
    return csv ? Put(w, "\r\n") : Put(w, "\n");
}
