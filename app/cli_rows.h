// Catalog nodes as rows of text for scripts: every text in UTF-8, dates as
// YYYY-MM-DD, and one writer per output format.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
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

struct CliRow {
    NodeKind kind = NodeKind::Entry;
    std::string volume;  // the label, without its ":"
    std::string path;    // an entry's full path; a directory's or archive's own path
    std::string name;
    std::optional<double> size;  // none for a subdirectory, a directory or archive node
    std::optional<CliDate> date;
    std::string attributes;  // letters of R H S V D A
    std::string archive;     // an archive member's archive path
    std::string comment;
    const CatalogNode* node = nullptr;        // what the row shows, CP437 texts and all
    const CatalogNode* volumeNode = nullptr;  // the volume it belongs to
};

// Calls visit for every node under root, depth first in the order of the catalog
// file (a volume, then its directory and archive nodes, each followed by its entries);
// entriesOnly leaves out the volumes and their directory and archive nodes.
void VisitRows(const CatalogNode* root, bool entriesOnly, const std::function<void(const CliRow&)>& visit);
// The same for the entries that wanted accepts, tested before their row is made (the
// text conversion is the costly part of a row).
void VisitRows(const CatalogNode* root, bool entriesOnly, const std::function<bool(const CatalogNode&)>& wanted,
               const std::function<void(const CliRow&)>& visit);

// The row VisitRows makes of an entry of a directory or archive node under a volume.
CliRow EntryRowOf(const CatalogNode& entry);

// A volume's label as the catalog holds it ("LABEL:"), without the colon.
std::string_view Label(const CatalogNode& volume);

enum class CliFormat { Tsv, Csv, Json };
// "tsv", "csv", "json"; none for any other.
std::optional<CliFormat> ParseCliFormat(std::string_view text);

// Writes rows to out; withKind adds the node's kind as the first column (export).
class RowWriter {
public:
    RowWriter(std::ostream& out, CliFormat format, bool withKind);
    void Write(const CliRow& row);
    std::int64_t Rows() const { return rows_; }

private:
    std::ostream& out_;
    CliFormat format_;
    bool withKind_;
    std::int64_t rows_ = 0;
};
