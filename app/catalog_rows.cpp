/*
 * Turns catalog lines into rows while they are read, holding just the current volume's and
 * directory's texts instead of a tree. A line is first compared with the companion's next wanted
 * line, then an entry may be turned down by the visitor's filter, and what is left becomes a row
 * for visit. Volume and directory lines update the shared texts even when no row is made for them,
 * because the entries that follow point into those texts. A row's views therefore hold during
 * visit and must be copied to be kept. EntryRow builds an entry's row from tree nodes instead,
 * with the same fallbacks for the long forms.
 */
#include "app/catalog_rows.h"

#include "app/row_fields.h"

#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_node.h"
#include "catalog/catalog_writer.h"
#include "catalog/companion_file.h"
#include "catalog/long_names.h"
#include "catalog/volume_source.h"
#include "platform/base/cp437.h"
#include "platform/terminal/signals.h"

namespace {

// Depth 0 is a volume, 1 a directory or archive node, 2 an entry; deeper lines give no row.
constexpr std::size_t kVolumeDepth = 0, kDirectoryDepth = 1, kEntryDepth = 2;

// The companion's fields for the node read last, looked up by key.
std::string_view MatchedField(const companion::Reader* companion, std::string_view key) {
    for (const auto& [k, v] : companion->Matched())
        if (k == key) return v;
    // An absent key and an empty value look the same to callers, and both lead to their fallback.
    return {};
}
// Without a companion line for the node (the usual case), inline.
inline std::string_view FieldOf(const companion::Reader* companion, bool matched, std::string_view key) {
    return matched ? MatchedField(companion, key) : std::string_view{};
}

// The last component of a long path.
std::string_view LastOf(std::string_view path) {
    // Without a backslash the whole path is the last component, so "V:" stays "V:".
    std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

RowsRead ReadCatalogRows(CatalogByteSource& in, const RowVisitor& visitor, companion::Reader* companion) {
    CatalogLineReader lines(in);
    RowsRead result;
    if (companion != nullptr) companion->KeepMatched();
    // The volume and the directory node being read: their texts outlive their lines.
    std::string label, directory;
    bool isArchive = false;
    std::string_view archive;  // the innermost archive of the directory node: a part of it
    // The long forms, for a companion or the columns that show them.
    const bool longs = visitor.longNames;
    // A directory's long path is wanted by a search too (one a directory, not a row).
    const bool directoryLongs = longs || companion != nullptr;
    std::string entryLine;
    std::string volumeLong, directoryLong, nameLong;
    std::vector<std::uint32_t> keyChecks;  // per depth: the KeyCheck of the node read last there
    std::uint64_t node = 0;                // RowText::node: a new one for each volume and directory line
    CatalogLine line;
    for (;;) {
        // Asked before each line, so a signal that arrives during visit ends the read before
        // another row is made.
        if (plat::StopRequested()) {
            result.stopped = true;
            break;
        }
        if (!lines.Next(line)) break;
        bool matched = false;
        if (companion != nullptr && companion->Wanted() > 0) {
            // Sizing to the current depth also drops the checks of deeper nodes left over from an
            // earlier branch.
            keyChecks.resize(line.depth + 1);
            // A key is only its children's parent key, and they follow at once.
            if (line.HasChild())
                keyChecks[line.depth] = companion::KeyCheck(line.name.empty() ? line.comment : line.name.view());
            // Companion lines go by node number, counted over lines of every depth: in a file of
            // one volume, one directory and one entry, the entry is node 3.
            if (companion->Wanted() == lines.Nodes()) {
                std::optional<std::string_view> comment;
                if (line.hasComment) comment = line.comment;
                // A volume has no parent line, so the check of an empty key stands in for its
                // parent's.
                const std::uint32_t keyCheck = line.depth == 0 ? companion::KeyCheck({}) : keyChecks[line.depth - 1];
                // The line as read is the writer's in a file the writer wrote: rebuilt
                // only when that does not fit (a file another program rewrote).
                bool fits = !line.readEntry.empty() && companion->Fits(keyCheck, line.readEntry, comment);
                if (!fits) {
                    EntryLineInto(line.Fields(), line.name.view(), entryLine);
                    fits = companion->Fits(keyCheck, entryLine, comment);
                }
                // Offered also when it does not fit, since that is how the reader learns where the
                // two files part.
                companion->OfferChecked(nullptr, lines.Nodes(), fits);
                matched = !companion->Matched().empty();
            }
        }
        if (line.depth == kEntryDepth && visitor.wanted) {
            const RowNames names{label, directory, directoryLong, FieldOf(companion, matched, long_names::kName),
                                 FieldOf(companion, matched, long_names::kPath)};
            // Skipping here is harmless to later lines: an entry leaves no state behind, and the
            // companion has already been offered its node.
            if (!visitor.wanted(line, names)) continue;
        }
        RowText row;
        if (line.depth != kEntryDepth) ++node;
        row.node = node;
        if (line.depth == kEntryDepth) {
            row.kind = NodeKind::Entry;
            row.volume = label;
            row.directory = directory;
            row.name = line.name.view();
            const EntryFields& f = line.Fields();
            // A negative size, such as -1, leaves the row's size at its default.
            if (f.size >= 0) row.size = f.size;
            row.date = static_cast<std::uint16_t>(f.date & 0xFFFF);
            row.attr = static_cast<std::uint8_t>(f.attr & 0xFF);
            row.archive = archive;
            row.comment = line.comment;
            if (longs) {
                row.longName = FieldOf(companion, matched, long_names::kName);
                // A plain ASCII name reads the same in CP437 and UTF-8, so the row can point at
                // the line's own text. Other names are converted into nameLong, which the next
                // such entry overwrites.
                if (row.longName.empty())
                    row.longName =
                        row_fields::PlainAscii(row.name) ? row.name : (nameLong = plat::Cp437ToUtf8(line.name.view()));
                row.longPath = directoryLong;
                row.longTail = FieldOf(companion, matched, long_names::kPath);
                // The tail is the path inside the node where the companion gives one, else just
                // the long name.
                if (row.longTail.empty()) row.longTail = row.longName;
            }
        } else if (line.depth == kDirectoryDepth) {
            // The companion's DOS path, where there is one, takes precedence over the path in the
            // line's comment.
            const std::string_view whole = FieldOf(companion, matched, long_names::kDos);
            directory.assign(whole.empty() ? line.comment : whole);
            isArchive = IsArchivePath(directory);
            // This view points into directory, so it has to be taken again after each assign,
            // which may move or change the text.
            archive = InnermostArchive(directory);
            if (directoryLongs) {
                const std::string_view own = FieldOf(companion, matched, long_names::kPath);
                directoryLong = own.empty() ? plat::Cp437ToUtf8(directory) : std::string(own);
            }
            // Leaves only now, after directory, archive and directoryLong are set, because the
            // entries below need them even when containers get no rows.
            if (!visitor.containers) continue;
            row.kind = isArchive ? NodeKind::Archive : NodeKind::Directory;
            row.volume = label;
            row.directory = directory;
            row.longPath = directoryLong;
            row.longName = LastOf(directoryLong);
        } else if (line.depth == kVolumeDepth) {
            label.assign(Label(line.name.view()));
            // Cleared so that nothing of the previous volume's last directory carries over;
            // archive goes too, as it points into this text.
            directory.clear();
            directoryLong.clear();
            isArchive = false;
            archive = {};
            if (longs) {
                const std::string_view own = FieldOf(companion, matched, long_names::kName);
                volumeLong = own.empty() ? plat::Cp437ToUtf8(label) : std::string(own);
            }
            if (!visitor.containers) continue;
            row.longName = row.longPath = volumeLong;
            row.kind = NodeKind::Volume;
            row.volume = row.name = label;
            const EntryFields& f = line.Fields();
            row.size = f.size;
            row.date = static_cast<std::uint16_t>(f.date & 0xFFFF);
            row.attr = static_cast<std::uint8_t>(f.attr & 0xFF);
            row.comment = line.comment;
            row.source = FieldOf(companion, matched, kSourceGivenField);
        } else {
            // Deeper lines make no row, but they were counted and offered to the companion above,
            // which keeps the node numbers in step.
            continue;
        }
        if (!visitor.visit(row)) {
            result.cancelled = true;
            break;
        }
    }
    // Reached from all three ways out of the loop, so code and line are filled in for a stopped or
    // cancelled read too.
    result.code = lines.Code();
    result.line = lines.Line();
    result.cutShort = lines.CutShort();
    // The checks run from left to right, so RestIsBlank is asked only after a read that ended
    // without error, stop or cut.
    result.whole = !Failed(result.code) && !result.stopped && !result.cancelled && !result.cutShort &&
                   lines.Complete() && lines.RestIsBlank();
    if (companion != nullptr) {
        // Told of the end only after a whole read: after an early stop the node count says nothing
        // about the companion's remaining lines. It comes before DiffersFrom, so that the answer
        // takes the end into account.
        if (result.whole) companion->CatalogEnded(lines.Nodes());
        result.companionDiffersFrom = companion->DiffersFrom();
    }
    return result;
}

// The long forms may be views into longs, so the caller keeps longs alive as long as the row and
// uses a separate one for each row it holds. The row's kind and node are left at their defaults.
RowText EntryRow(const CatalogNode& volume, const CatalogNode& directory, const CatalogNode& entry,
                 LongRowTexts& longs) {
    RowText row;
    row.volume = Label(volume);
    row.directory = DosPathOf(directory);
    const std::string_view own = long_names::Get(&directory, long_names::kPath);
    longs.directory = own.empty() ? plat::Cp437ToUtf8(row.directory) : std::string(own);
    row.longName = long_names::Get(&entry, long_names::kName);
    // longs.name is filled only when the entry has no long name of its own; otherwise the row
    // points at the node's text.
    if (row.longName.empty()) row.longName = longs.name = plat::Cp437ToUtf8(entry.Name.view());
    row.longPath = longs.directory;
    row.longTail = long_names::Get(&entry, long_names::kPath);
    if (row.longTail.empty()) row.longTail = row.longName;
    row.name = entry.Name.view();
    if (entry.Size >= 0) row.size = entry.Size;
    row.date = entry.Date;
    row.attr = entry.Attr;
    row.archive = InnermostArchive(row.directory);
    row.comment = entry.Comment();
    return row;
}
