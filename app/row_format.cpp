// Rows are put straight into the caller's buffer: each CP437 byte through a table of
// its UTF-8 bytes (one for JSON with its escapes), numbers by std::to_chars.
#include "app/row_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/cp437.h"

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
struct Tables {
    GlyphTable utf8, json;
    Tables() {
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

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

constexpr std::size_t kNameChars = 12;
constexpr std::size_t kTextChars = 80;

constexpr std::string_view kKindNames[] = {"volume", "directory", "archive", "entry"};
constexpr std::string_view kColumns[] = {"volume", "path", "name", "size", "date", "attributes", "archive", "comment"};

char* Put(char* w, std::string_view text) {
    std::memcpy(w, text.data(), text.size());
    return w + text.size();
}

char* PutGlyphs(char* w, std::string_view cp437, const GlyphTable& table) {
    for (char c : cp437) {
        const Glyph& g = table[static_cast<unsigned char>(c)];
        std::memcpy(w, &g, sizeof g);
        w += g.size;
    }
    return w;
}

bool NeedsCsvQuotes(std::string_view text) { return text.find_first_of(",\"") != std::string_view::npos; }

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

char* PutDate(char* w, std::uint16_t packed) {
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

char* PutAttributes(char* w, std::uint8_t attr) {
    static constexpr std::pair<std::uint8_t, char> kLetters[] = {{0x01, 'R'}, {0x02, 'H'}, {0x04, 'S'},
                                                                 {0x08, 'V'}, {0x10, 'D'}, {0x20, 'A'}};
    for (auto [bit, letter] : kLetters)
        if ((attr & bit) != 0) *w++ = letter;
    return w;
}

bool HasSize(const RowText& row) { return row.size && std::isfinite(*row.size); }

}  // namespace

std::optional<std::string> WholeNumberText(double size) {
    if (!std::isfinite(size)) return std::nullopt;
    char text[400];
    return std::string(text, PutSizeDigits(text, size));
}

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
    const Tables& tables = TheTables();
    const std::string_view volume = row.volume.substr(0, kNameChars);
    const std::string_view directory = row.directory.substr(0, kTextChars);
    const std::string_view name = row.name.substr(0, kNameChars);
    const std::string_view comment = row.comment.substr(0, kTextChars);
    TextField path;
    if (row.kind == NodeKind::Entry) path = TextField(directory, name, true);
    if (row.kind == NodeKind::Directory || row.kind == NodeKind::Archive) path = TextField(directory);
    const TextField archive(row.kind == NodeKind::Entry && row.inArchive ? directory : std::string_view{});
    const std::string_view kind = kKindNames[static_cast<int>(row.kind)];

    if (format_ == CliFormat::Json) {
        const GlyphTable& t = tables.json;
        auto text = [&](std::string_view key, const TextField& f) {
            w = Put(w, key);
            w = PutGlyphs(w, f.head, t);
            if (f.joined) w = Put(w, "\\\\");
            w = PutGlyphs(w, f.tail, t);
            *w++ = '"';
        };
        *w++ = '{';
        if (withKind_) {
            w = Put(w, "\"kind\":\"");
            w = Put(w, kind);
            w = Put(w, "\",");
        }
        text("\"volume\":\"", TextField(volume));
        text(",\"path\":\"", path);
        text(",\"name\":\"", TextField(name));
        w = Put(w, ",\"size\":");
        w = HasSize(row) ? PutSizeDigits(w, *row.size) : Put(w, "null");
        w = Put(w, ",\"date\":");
        if (DecodeDosDate(row.date)) {
            *w++ = '"';
            w = PutDate(w, row.date);
            *w++ = '"';
        } else {
            w = Put(w, "null");
        }
        w = Put(w, ",\"attributes\":\"");
        w = PutAttributes(w, row.attr);
        text("\",\"archive\":\"", archive);
        text(",\"comment\":\"", TextField(comment));
        return Put(w, "}\n");
    }

    const bool csv = format_ == CliFormat::Csv;
    const char separator = csv ? ',' : '\t';
    const GlyphTable& t = tables.utf8;
    auto text = [&](const TextField& f) {
        if (csv && (NeedsCsvQuotes(f.head) || NeedsCsvQuotes(f.tail))) {
            *w++ = '"';
            w = PutCsvQuoted(w, f.head, t);
            if (f.joined) *w++ = '\\';
            w = PutCsvQuoted(w, f.tail, t);
            *w++ = '"';
        } else {
            w = PutGlyphs(w, f.head, t);
            if (f.joined) *w++ = '\\';
            w = PutGlyphs(w, f.tail, t);
        }
    };
    if (withKind_) {
        w = Put(w, kind);
        *w++ = separator;
    }
    text(TextField(volume));
    *w++ = separator;
    text(path);
    *w++ = separator;
    text(TextField(name));
    *w++ = separator;
    if (HasSize(row)) w = PutSizeDigits(w, *row.size);
    *w++ = separator;
    w = PutDate(w, row.date);
    *w++ = separator;
    w = PutAttributes(w, row.attr);
    *w++ = separator;
    text(archive);
    *w++ = separator;
    text(TextField(comment));
    return csv ? Put(w, "\r\n") : Put(w, "\n");
}
