// The companion file: what a catalog file cannot hold (catalog/long_names.h), in a
// text file of its own beside it (CATALOG.CAT.DXI), so that the catalog file stays as
// other readers know it. UTF-8 lines ended by LF:
//
//   DEXLO-DXI<TAB>1<TAB>length=<20 digits><TAB>crc32=<8 hex digits>
//   <ordinal><TAB><check><TAB><key>=<value>[<TAB><key>=<value>]...
//   ...
//
// The first line names the format and its version and the length and CRC-32 of the
// catalog file it was written with (a fixed width, so that it can be written last).
// Then one line per node that has fields, in the catalog file's order: the node's
// ordinal among the entry lines (from 1), and as 8 hex digits the CRC-32 of its
// parent's key, LF, its entry line, and when it has one LF and its comment line, each
// as the writer gives it without its line end. The parent's key is empty for a volume,
// the path text for a node in a directory or archive node, the name for a node in a
// volume. So a line belongs to exactly one node, and a catalog edited by another
// program is told by the first line that no longer matches its node. Keys are those of
// catalog/long_names.h; a reader keeps keys it does not know. In values, controls,
// TAB, backslash, DEL and bytes that are not UTF-8 are written \xHH.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_stream.h"

struct CatalogNode;

namespace companion {

inline constexpr std::string_view kMagic = "DEXLO-DXI";
inline constexpr int kVersion = 1;

// What the companion's first line says of its catalog.
struct CatalogSum {
    std::uint64_t length = 0;
    std::uint32_t crc = 0;
    bool operator==(const CatalogSum&) const = default;
};

// The header line (with its LF), always of one length.
std::string HeaderLine(const CatalogSum& sum);
// The catalog a header line names; nothing when it is not this format and version.
std::optional<CatalogSum> ParseHeader(std::string_view line);

// A value as the file holds it, and back (an escape that is not \xHH stays as it is).
std::string Escape(std::string_view raw);
std::string Unescape(std::string_view escaped);
// The same into out, whose storage is kept.
void UnescapeInto(std::string_view escaped, std::string& out);

// The check of a node's lines: parentKey, the entry line and the comment line (none
// without a comment), without line ends.
std::uint32_t NodeCheck(std::string_view parentKey, std::string_view entryLine,
                        std::optional<std::string_view> commentLine);
// The check so far for every node below a node of key parentKey (its CRC and the LF),
// which a reader takes once for all of them, and the node's check from it.
std::uint32_t KeyCheck(std::string_view parentKey);
std::uint32_t NodeCheckAfter(std::uint32_t keyCheck, std::string_view entryLine,
                             std::optional<std::string_view> commentLine);

// The node's line (with its LF), from its fields in long_names.
std::string NodeLine(std::int64_t ordinal, std::uint32_t check, const CatalogNode& node);

// Reads a companion file in step with its catalog: the catalog's reader offers every
// node it makes, in order, and the fields of the line that belongs to it are given to
// the node. The first line that does not belong where it stands ends the use of the
// file; DiffersFrom says at which entry.
class Reader {
public:
    explicit Reader(CatalogByteSource& in);

    // The ordinal of the next line's node (0 when no line is left to use).
    std::int64_t Wanted() const { return wanted_; }
    // The node of that ordinal, with its lines, for a catalog reader that made it.
    void Offer(const CatalogNode* node, std::int64_t ordinal, std::string_view parentKey, std::string_view entryLine,
               std::optional<std::string_view> commentLine);
    // Whether those lines (the parent's key as its KeyCheck) are the ones the next
    // line was written for.
    bool Fits(std::uint32_t keyCheck, std::string_view entryLine, std::optional<std::string_view> commentLine) const;
    // Offer for a reader that asked Fits itself (of the lines as read, then as the
    // writer gives them).
    void OfferChecked(const CatalogNode* node, std::int64_t ordinal, bool fits);
    // The fields of the line that was offered last and matched, for a reader that
    // keeps no tree (key, value unescaped); empty otherwise.
    std::span<const std::pair<std::string, std::string>> Matched() const {
        return std::span(matched_).first(matchedCount_);
    }
    // After the catalog: the companion said more than the catalog had.
    void CatalogEnded(std::int64_t nodes);

    // Also keep the matched fields for Matched() (readers without a tree).
    void KeepMatched() { keepMatched_ = true; }

    const std::optional<CatalogSum>& Header() const { return header_; }
    // The entry from which lines were left out (0: none).
    std::int64_t DiffersFrom() const { return differsFrom_; }

private:
    bool NextLine();
    void Stop(std::int64_t ordinal);

    CatalogByteSource& in_;
    std::unique_ptr<char[]> buf_;  // read ahead: the bytes from pos_ to len_ are not yet passed
    std::size_t size_ = 0, pos_ = 0, len_ = 0;
    bool ended_ = false;
    std::optional<CatalogSum> header_;
    std::string_view line_;  // the pending node line after its ordinal and check, in buf_
    std::uint32_t check_ = 0;
    std::int64_t wanted_ = 0;
    std::int64_t differsFrom_ = 0;
    std::vector<std::pair<std::string, std::string>> matched_;  // their storage kept from line to line
    std::size_t matchedCount_ = 0;
    bool keepMatched_ = false;
};

// The companion of the catalog file at a host path (after links): the whole name with
// .DXI appended, in lower case when the extension is ("catalog.cat.dxi").
std::string CompanionPathOf(std::string_view catalogPath);
// The name a new companion has between the save's renames: CATALOG.CAT.DXI.NEW.
std::string PendingPathOf(std::string_view companionPath);

// The notice for a companion used only up to entry n.
std::string DiffersNotice(std::string_view companionName, std::int64_t n);

}  // namespace companion
