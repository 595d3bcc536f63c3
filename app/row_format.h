// One catalog node as a line of text, the way the subcommands print rows (list, find,
// export, and any other that prints nodes): every text from CP437 to UTF-8 (control
// codes as the screen shows them, so no field holds a tab or a line end), sizes as
// whole numbers, dates as YYYY-MM-DD.
//
//   tsv   tab-separated, no header, LF line ends
//   csv   RFC 4180: a header line, CR LF line ends, a field with a comma or a quote in
//         double quotes
//   json  one object per line, the columns as keys; a missing size or date is null
//
// The columns are the rows of row_columns::kRowColumns (app/row_columns.h), in its order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli_rows.h"

// A row's fields as the catalog holds them (CP437 bytes). The texts need to last only
// until the row is put.
struct RowText {
    NodeKind kind = NodeKind::Entry;
    std::string_view volume;     // the label, without its ":"
    std::string_view directory;  // the path of the directory or archive node (not for a volume)
    std::string_view name;       // an entry's name; a volume's label; empty for a directory node
    std::optional<double> size;  // none for a subdirectory and a directory or archive node
    std::uint16_t date = 0;      // DOS packed; none when its month or day is 0
    std::uint8_t attr = 0;
    std::string_view archive;  // an entry's: the innermost archive or entered image it is in
    std::string_view comment;
    // The long forms (UTF-8, or bytes as a host gave them): the node's long name, else
    // its name in UTF-8; the long path of the node, or of an entry's directory, to
    // which longTail (the entry's path there: its long name, or its path inside an
    // archive) is joined.
    std::string_view longName;
    std::string_view longPath;
    std::string_view longTail;
    std::string_view source;  // a volume's: the source it was read from, as given (UTF-8)
    // The node whose texts (volume, directory, archive, long path) the row shows,
    // numbered as the rows are made: rows of one number share those texts, so that
    // their formatted forms can be copied from the row before. 0: not known.
    std::uint64_t node = 0;
};
// An entry's path is directory\name; a directory or archive node's its directory; a
// volume's is empty. Only an entry shows its archive.

// The most bytes one row or header takes, with room for the words written past its
// end: three long texts of 4096 bytes, each doubled by JSON's escapes or CSV's quotes,
// a path of 4096 CP437 bytes of three UTF-8 bytes each, and the short fields (below
// 40 KiB in all).
constexpr std::size_t kRowRoom = 65536;
// The most bytes of a long name or long path a row shows (a host path holds at most
// 4096); the rest is cut at a character.
constexpr std::size_t kLongTextBytes = 4096;

// A set of row kinds.
using RowKinds = std::uint8_t;
constexpr RowKinds KindBit(NodeKind kind) { return static_cast<RowKinds>(1u << static_cast<unsigned>(kind)); }
constexpr RowKinds kEveryKind = 0x0F;

// How a column's value is written in each format.
enum class FieldShape {
    Text,        // CP437 text: UTF-8; CSV quoted when needed; JSON a string
    Word,        // plain ASCII written as it is (JSON: a string)
    Size,        // a whole number; JSON null when none
    Date,        // a DOS packed date as YYYY-MM-DD; JSON null when none
    Attributes,  // the attribute letters RHSVDA
    LongText,    // a long name or path: UTF-8, bytes that are not as U+FFFD, controls as "_"
};

// One column's value in one row. Text is head, then "\" and tail when joined (an
// entry's path); a Size is number unless none; a Date or Attributes is in code.
struct Field {
    std::string_view head = {}, tail = {};
    bool joined = false;
    bool none = false;
    double number = 0;
    std::uint32_t code = 0;
};

// The rows a command writes: entries alone (list, find), every node with its kind
// (export), or entries as export writes them after their group (dupes).
enum class RowLayout { Entries, Nodes, Groups };

// A set of layouts.
using RowLayouts = std::uint8_t;
constexpr RowLayouts LayoutBit(RowLayout layout) {
    return static_cast<RowLayouts>(1u << static_cast<unsigned>(layout));
}
constexpr RowLayouts kEveryLayout = 0x07;

struct RowColumn {
    std::string_view name;  // the CSV header's and the JSON key
    RowKinds kinds;         // the rows it has a value in; in the others it is empty (JSON "" or null)
    FieldShape shape;
    Field (*value)(const RowText& row);
    RowLayouts layouts = kEveryLayout;  // the layouts that may show it
    bool nodeHead = false;              // the value's head is one of the node's texts (RowText::node)
};

// A column is shown in the layouts it is for, when it applies to a kind of row the
// layout writes.
constexpr bool IsShown(const RowColumn& column, RowLayout layout) {
    const RowKinds written = layout == RowLayout::Entries ? KindBit(NodeKind::Entry) : kEveryKind;
    return (column.kinds & written) != 0 && (column.layouts & LayoutBit(layout)) != 0;
}

namespace row_fields {
struct RowTables;
struct HeadCache;
}  // namespace row_fields

class RowFormat {
public:
    // The program's columns.
    RowFormat(CliFormat format, RowLayout layout);
    // The header line, at w (CSV has one; the others put nothing); returns its end.
    char* PutHeader(char* w) const;
    // The row's line with its line end, at w; returns its end.
    char* PutRow(char* w, const RowText& row) const;
    // The same, as a string.
    std::string Row(const RowText& row) const;

    // A row writer for one table of columns and one format (app/row_fields.h).
    using Writer = char* (*)(char* w, const RowText& row, const row_fields::RowTables& tables,
                             row_fields::HeadCache& heads);
    RowFormat(CliFormat format, RowLayout layout, std::span<const RowColumn> columns, Writer writer);
    RowFormat(RowFormat&&) noexcept;
    RowFormat& operator=(RowFormat&&) noexcept;
    ~RowFormat();

private:
    CliFormat format_;
    std::span<const RowColumn> columns_;
    std::uint32_t shown_ = 0;  // bit i: columns_[i] is written
    Writer writer_;
    // The text of each CP437 byte in the formats, made once for the command.
    std::shared_ptr<const row_fields::RowTables> tables_;
    // The node's texts as the last row wrote them.
    std::unique_ptr<row_fields::HeadCache> heads_;
};
