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
// The days of each month, February of a leap year.
inline constexpr int kDaysInMonth[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
constexpr int DaysIn(int year, int month) { return month == 2 && !IsLeapYear(year) ? 28 : kDaysInMonth[month]; }

// A DOS packed date; none when its month or day is 0 (no date kept) or it names no
// real day. Inline: every row written decodes one.
[[gnu::always_inline]] inline std::optional<CliDate> DecodeDosDate(std::uint16_t packed) {
    const CliDate d{1980 + (packed >> 9), (packed >> 5) & 0x0F, packed & 0x1F};
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return std::nullopt;
    return d;
}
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
