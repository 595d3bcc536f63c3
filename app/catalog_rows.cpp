#include "app/catalog_rows.h"

#include <string>

#include "catalog/catalog_node.h"
#include "platform/terminal/signals.h"

namespace {

constexpr std::size_t kVolumeDepth = 0, kDirectoryDepth = 1, kEntryDepth = 2;

}  // namespace

RowsRead ReadCatalogRows(CatalogByteSource& in, const RowVisitor& visitor) {
    CatalogLineReader lines(in);
    RowsRead result;
    // The volume and the directory node being read: their texts outlive their lines.
    std::string label, directory;
    bool isArchive = false;
    std::string_view archive;  // the innermost archive of the directory node: a part of it
    CatalogLine line;
    for (;;) {
        if (plat::StopRequested()) {
            result.stopped = true;
            break;
        }
        if (!lines.Next(line)) break;
        if (line.depth == kEntryDepth && visitor.wanted && !visitor.wanted(line, label)) continue;
        RowText row;
        if (line.depth == kEntryDepth) {
            row.kind = NodeKind::Entry;
            row.volume = label;
            row.directory = directory;
            row.name = line.name.view();
            if (line.fields.size >= 0) row.size = line.fields.size;
            row.date = static_cast<std::uint16_t>(line.fields.date & 0xFFFF);
            row.attr = static_cast<std::uint8_t>(line.fields.attr & 0xFF);
            row.archive = archive;
            row.comment = line.comment;
        } else if (line.depth == kDirectoryDepth) {
            directory.assign(line.comment);
            isArchive = IsArchivePath(directory);
            archive = InnermostArchive(directory);
            if (!visitor.containers) continue;
            row.kind = isArchive ? NodeKind::Archive : NodeKind::Directory;
            row.volume = label;
            row.directory = directory;
        } else if (line.depth == kVolumeDepth) {
            label.assign(Label(line.name.view()));
            directory.clear();
            isArchive = false;
            archive = {};
            if (!visitor.containers) continue;
            row.kind = NodeKind::Volume;
            row.volume = row.name = label;
            row.size = line.fields.size;
            row.date = static_cast<std::uint16_t>(line.fields.date & 0xFFFF);
            row.attr = static_cast<std::uint8_t>(line.fields.attr & 0xFF);
            row.comment = line.comment;
        } else {
            continue;
        }
        if (!visitor.visit(row)) {
            result.cancelled = true;
            break;
        }
    }
    result.code = lines.Code();
    result.line = lines.Line();
    result.cutShort = lines.CutShort();
    result.whole = !Failed(result.code) && !result.stopped && !result.cancelled && !result.cutShort &&
                   lines.Complete() && lines.RestIsBlank();
    return result;
}

RowText EntryRow(const CatalogNode& volume, const CatalogNode& directory, const CatalogNode& entry) {
    RowText row;
    row.volume = Label(volume);
    row.directory = CommentText(&directory);
    row.name = entry.Name.view();
    if (entry.Size >= 0) row.size = entry.Size;
    row.date = entry.Date;
    row.attr = entry.Attr;
    row.archive = InnermostArchive(row.directory);
    row.comment = entry.Comment();
    return row;
}
