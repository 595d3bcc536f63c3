#include "app/cli_rows.h"

#include <charconv>
#include <cstdio>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "archive/archive_kind.h"
#include "archive/entered_name.h"
#include "catalog/catalog_node.h"
#include "platform/cp437.h"

namespace {

constexpr std::string_view kKindNames[] = {"volume", "directory", "archive", "entry"};
constexpr std::string_view kColumns[] = {"volume", "path", "name", "size", "date", "attributes", "archive", "comment"};

std::string_view KindName(NodeKind kind) { return kKindNames[static_cast<int>(kind)]; }

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

std::string DateText(const std::optional<CliDate>& d) {
    if (!d) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d->year, d->month, d->day);
    return text;
}

std::string SizeText(const std::optional<double>& size) {
    if (!size) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", *size);
    return text;
}

std::string AttributeText(std::uint8_t attr) {
    static constexpr std::pair<std::uint8_t, char> kLetters[] = {{0x01, 'R'}, {0x02, 'H'}, {0x04, 'S'},
                                                                 {0x08, 'V'}, {0x10, 'D'}, {0x20, 'A'}};
    std::string text;
    for (auto [bit, letter] : kLetters)
        if ((attr & bit) != 0) text += letter;
    return text;
}

std::string Utf8(std::string_view cp437) { return plat::Cp437ToUtf8(cp437); }

// A path component names an archive or an entered image by its extension.
bool NamesContainer(std::string_view name) {
    return arch::ArchiveKindOf(name).has_value() || arch::EnteredAsOf(name).has_value();
}

// An archive node's path ends in the name of an archive file or of an entered image; a
// directory's does not (a directory named like an archive is read as a directory: its
// node has a subdirectory entry of that name beside it).
bool IsArchiveNode(const CatalogNode& container) {
    std::string_view path = CommentText(&container);
    std::size_t cut = path.find_last_of("\\:");
    if (cut == std::string_view::npos || path[cut] == ':') return false;
    return NamesContainer(path.substr(cut + 1));
}

// The path up to the innermost archive or entered image a container lies in (itself
// included); empty for a directory of the volume itself.
std::string_view InnermostArchive(std::string_view path) {
    std::size_t end = path.size();
    const std::size_t root = path.find(':');
    while (end != std::string_view::npos && end > root + 1) {
        const std::size_t cut = path.find_last_of('\\', end - 1);
        if (cut == std::string_view::npos || cut <= root) break;
        if (NamesContainer(path.substr(cut + 1, end - cut - 1))) return path.substr(0, end);
        end = cut;
    }
    return {};
}

CliRow EntryRow(const CatalogNode& volume, const CatalogNode& container, std::string_view archive,
                const CatalogNode& entry) {
    CliRow row;
    row.kind = NodeKind::Entry;
    row.volume = Utf8(Label(volume));
    std::string path(CommentText(&container));
    path += '\\';
    path += entry.Name.view();
    row.path = Utf8(path);
    row.name = Utf8(entry.Name.view());
    if (entry.Size >= 0) row.size = entry.Size;
    row.date = DecodeDosDate(entry.Date);
    row.attributes = AttributeText(entry.Attr);
    row.archive = Utf8(archive);
    row.comment = Utf8(entry.Comment());
    row.node = &entry;
    row.volumeNode = &volume;
    return row;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<std::string> Fields(const CliRow& row) {
    return {row.volume,         row.path,       row.name,    SizeText(row.size),
            DateText(row.date), row.attributes, row.archive, row.comment};
}

}  // namespace

std::string_view Label(const CatalogNode& volume) {
    std::string_view name = volume.Name.view();
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    return name;
}

std::optional<CliDate> DecodeDosDate(std::uint16_t packed) {
    CliDate d{1980 + (packed >> 9), (packed >> 5) & 0x0F, packed & 0x1F};
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return std::nullopt;
    return d;
}

std::optional<CliDate> ParseCliDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t len, int& value) {
        auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + len, value);
        return ec == std::errc{} && end == text.data() + at + len;
    };
    CliDate d;
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return std::nullopt;
    return d;
}

void VisitRows(const CatalogNode* root, bool entriesOnly, const std::function<void(const CliRow&)>& visit) {
    VisitRows(root, entriesOnly, nullptr, visit);
}

void VisitRows(const CatalogNode* root, bool entriesOnly, const std::function<bool(const CatalogNode&)>& wanted,
               const std::function<void(const CliRow&)>& visit) {
    if (root == nullptr) return;
    for (const CatalogNode* volume = root->Child(); volume != nullptr; volume = volume->Next()) {
        if (!entriesOnly) {
            CliRow row;
            row.kind = NodeKind::Volume;
            row.volume = Utf8(Label(*volume));
            row.name = row.volume;
            row.size = volume->Size;
            row.date = DecodeDosDate(volume->Date);
            row.attributes = AttributeText(volume->Attr);
            row.comment = Utf8(volume->Comment());
            row.node = row.volumeNode = volume;
            visit(row);
        }
        for (const CatalogNode* container = volume->Child(); container != nullptr; container = container->Next()) {
            const bool archive = IsArchiveNode(*container);
            const std::string_view innermost = InnermostArchive(CommentText(container));
            if (!entriesOnly) {
                CliRow row;
                row.kind = archive ? NodeKind::Archive : NodeKind::Directory;
                row.volume = Utf8(Label(*volume));
                row.path = Utf8(CommentText(container));
                row.node = container;
                row.volumeNode = volume;
                visit(row);
            }
            for (const CatalogNode* entry = container->Child(); entry != nullptr; entry = entry->Next())
                if (!wanted || wanted(*entry)) visit(EntryRow(*volume, *container, innermost, *entry));
        }
    }
}

CliRow EntryRowOf(const CatalogNode& entry) {
    const CatalogNode& container = *entry.Parent();
    return EntryRow(*container.Parent(), container, InnermostArchive(CommentText(&container)), entry);
}

std::optional<CliFormat> ParseCliFormat(std::string_view text) {
    if (text == "tsv") return CliFormat::Tsv;
    if (text == "csv") return CliFormat::Csv;
    if (text == "json") return CliFormat::Json;
    return std::nullopt;
}

RowWriter::RowWriter(std::ostream& out, CliFormat format, bool withKind)
    : out_(out), format_(format), withKind_(withKind) {
    if (format_ != CliFormat::Csv) return;
    if (withKind_) out_ << "kind,";
    for (std::size_t i = 0; i < std::size(kColumns); ++i) out_ << (i > 0 ? "," : "") << kColumns[i];
    out_ << "\r\n";
}

void RowWriter::Write(const CliRow& row) {
    ++rows_;
    if (format_ == CliFormat::Json) {
        nlohmann::ordered_json object;
        if (withKind_) object["kind"] = KindName(row.kind);
        object["volume"] = row.volume;
        object["path"] = row.path;
        object["name"] = row.name;
        object["size"] =
            row.size ? nlohmann::ordered_json(static_cast<std::int64_t>(*row.size)) : nlohmann::ordered_json(nullptr);
        object["date"] = row.date ? nlohmann::ordered_json(DateText(row.date)) : nlohmann::ordered_json(nullptr);
        object["attributes"] = row.attributes;
        object["archive"] = row.archive;
        object["comment"] = row.comment;
        out_ << object.dump() << '\n';
        return;
    }
    std::vector<std::string> fields = Fields(row);
    if (withKind_) fields.insert(fields.begin(), std::string(KindName(row.kind)));
    const bool csv = format_ == CliFormat::Csv;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out_ << (csv ? ',' : '\t');
        out_ << (csv ? CsvField(fields[i]) : fields[i]);
    }
    out_ << (csv ? "\r\n" : "\n");
}
