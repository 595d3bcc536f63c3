// The program's columns, and rows put straight into the caller's buffer: each CP437
// byte through a table of its UTF-8 bytes (one for JSON with its escapes), numbers by
// std::to_chars.
#include "app/row_format.h"

#include <cmath>

#include "app/row_columns.h"
#include "app/row_fields.h"
#include "platform/base/cp437.h"

namespace row_fields {
namespace {

Glyph GlyphOf(std::string_view text) {
    Glyph g{};
    std::memcpy(g.bytes, text.data(), text.size());
    g.size = static_cast<std::uint8_t>(text.size());
    return g;
}

}  // namespace

// The escapes of JSON: a quote, a backslash and control characters; no glyph is one,
// but the escaper does not rely on that.
RowTables::RowTables() {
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

}  // namespace row_fields

RowFormat::RowFormat(CliFormat format, RowLayout layout)
    : RowFormat(RowFormatOf<row_columns::kRowColumns>(format, layout)) {}

RowFormat::RowFormat(CliFormat format, RowLayout layout, std::span<const RowColumn> columns, Writer writer)
    : format_(format),
      columns_(columns),
      writer_(writer),
      tables_(std::make_shared<const row_fields::RowTables>()),
      heads_(std::make_unique<row_fields::HeadCache>()) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (IsShown(columns[i], layout)) shown_ |= 1u << i;
}

char* RowFormat::PutHeader(char* w) const {
    if (format_ != CliFormat::Csv) return w;
    bool first = true;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if ((shown_ & (1u << i)) == 0) continue;
        if (!first) *w++ = ',';
        first = false;
        w = row_fields::Put(w, columns_[i].name);
    }
    return row_fields::Put(w, "\r\n");
}

RowFormat::RowFormat(RowFormat&&) noexcept = default;
RowFormat& RowFormat::operator=(RowFormat&&) noexcept = default;
RowFormat::~RowFormat() = default;

char* RowFormat::PutRow(char* w, const RowText& row) const { return writer_(w, row, *tables_, *heads_); }

std::string RowFormat::Row(const RowText& row) const {
    char line[kRowRoom];
    return std::string(line, PutRow(line, row));
}
