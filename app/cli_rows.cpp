/*
 * Reads the texts that rows and options are made of: volume labels, directory paths, dates and
 * format names. The path functions work backwards from the last component and share one test for
 * names that count as containers. The label and path results are views into the argument, so they
 * last no longer than its text.
 */
#include "app/cli_rows.h"

#include <charconv>

#include "archive/archive_kind.h"
#include "archive/entered_name.h"
#include "catalog/catalog_node.h"

namespace {

// A path component names an archive or an entered image by its extension.
bool NamesContainer(std::string_view name) {
    return arch::ArchiveKindOf(name) != nullptr || arch::EnteredAsOf(name).has_value() || arch::IsSheetName(name);
}

}  // namespace

std::string_view Label(std::string_view volumeName) {
    if (!volumeName.empty() && volumeName.back() == ':') volumeName.remove_suffix(1);
    return volumeName;
}

std::string_view Label(const CatalogNode& volume) { return Label(volume.Name.view()); }

bool IsArchivePath(std::string_view path) {
    std::size_t cut = path.find_last_of("\\:");
    // A path that ends at the volume's colon, such as "V:", has no component to test.
    if (cut == std::string_view::npos || path[cut] == ':') return false;
    return NamesContainer(path.substr(cut + 1));
}

std::string_view InnermostArchive(std::string_view path) {
    std::size_t end = path.size();
    const std::size_t root = path.find(':');
    // Drops one component at a time from the end. For "V:\A.ZIP\SUB", SUB is tried first, then
    // A.ZIP, and if that names an archive the result is "V:\A.ZIP". In a path without a colon,
    // root is npos, so the loop breaks at once and the result is empty.
    while (end != std::string_view::npos && end > root + 1) {
        const std::size_t cut = path.find_last_of('\\', end - 1);
        if (cut == std::string_view::npos || cut <= root) break;
        if (NamesContainer(path.substr(cut + 1, end - cut - 1))) return path.substr(0, end);
        end = cut;
    }
    return {};
}

std::optional<CliDate> ParseCliDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t len, int& value) {
        auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + len, value);
        // The number must fill its whole field, so "1 " is refused as a month.
        return ec == std::errc{} && end == text.data() + at + len;
    };
    CliDate d;
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
    // The month is checked before DaysIn uses it as an index. 2026-02-29 fails here, while
    // 2024-02-29 passes.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return std::nullopt;
    return d;
}

std::optional<CliFormat> ParseCliFormat(std::string_view text) {
    if (text == "tsv") return CliFormat::Tsv;
    if (text == "csv") return CliFormat::Csv;
    if (text == "json") return CliFormat::Json;
    return std::nullopt;
}
