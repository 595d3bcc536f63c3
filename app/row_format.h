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
// The columns: volume, path, name, size, date, attributes, archive, comment; with the
// kind (volume, directory, archive, entry) first when withKind is set (export).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
};
// An entry's path is directory\name; a directory or archive node's its directory; a
// volume's is empty. Only an entry shows its archive.

// The most bytes one row or header takes.
constexpr std::size_t kRowRoom = 4096;

class RowFormat {
public:
    RowFormat(CliFormat format, bool withKind);
    // The header line, at w (CSV has one; the others put nothing); returns its end.
    char* PutHeader(char* w) const;
    // The row's line with its line end, at w; returns its end.
    char* PutRow(char* w, const RowText& row) const;
    // The same, as a string.
    std::string Row(const RowText& row) const;

private:
    CliFormat format_;
    bool withKind_;
    // The text of each CP437 byte in the formats, made once for the command.
    std::shared_ptr<const struct RowTables> tables_;
};

// A size as every format writes it: the whole number nearest the stored value, halves
// to even; none when the value is not a finite number.
std::optional<std::string> WholeNumberText(double size);
