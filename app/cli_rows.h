// What the rows of the subcommands are made of: node kinds, dates, output formats
// (app/row_format.h writes the rows themselves).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct CatalogNode;

enum class NodeKind { Volume, Directory, Archive, Entry };

struct CliDate {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const CliDate&) const = default;
};
// A DOS packed date; none when its month or day is 0 (no date kept).
std::optional<CliDate> DecodeDosDate(std::uint16_t packed);
// "YYYY-MM-DD"; none when the text is not a real date of that form.
std::optional<CliDate> ParseCliDate(std::string_view text);

// A volume's label as the catalog holds it ("LABEL:"), without the colon.
std::string_view Label(std::string_view volumeName);
std::string_view Label(const CatalogNode& volume);
// Whether a directory node's path names an archive: it ends in the name of an archive
// file or of an entered image. A directory's does not (a directory named like an
// archive is read as a directory: its node has a subdirectory entry of that name
// beside it).
bool IsArchivePath(std::string_view path);
// The path up to the innermost archive or entered image a directory node lies in
// (itself included): the archive column of its entries; empty for a directory of the
// volume itself.
std::string_view InnermostArchive(std::string_view path);

enum class CliFormat { Tsv, Csv, Json };
// "tsv", "csv", "json"; none for any other.
std::optional<CliFormat> ParseCliFormat(std::string_view text);
