/*
 * Packs what a row needs into flat containers and rebuilds one row at a time on request. Volumes,
 * directories and files have to be added in catalog order, since a directory takes the volume
 * entered last and the numbers are plain positions. The files' texts lie end to end in two
 * strings, and a file keeps just their starts and lengths.
 */
#include "app/candidate_rows.h"

#include "app/cli_rows.h"
#include "platform/base/cp437.h"

namespace {

// No comment is longer; a longer one could not be shown.
constexpr std::size_t kCommentChars = 80;
// What a comment's start can hold (256 TiB of comments).
constexpr std::uint64_t kCommentStarts = (std::uint64_t{1} << 48) - 1;
// The two lengths go into 16-bit fields, so this cut keeps them from wrapping.
constexpr std::size_t kLongChars = 32767;

}  // namespace

void CandidateRows::EnterVolume(std::string_view label) { labels_.emplace_back(label); }

void CandidateRows::EnterDirectory(std::string_view longPath) {
    // A directory that comes before a volume gets an empty label; without one, size() - 1 would
    // wrap.
    if (labels_.empty()) EnterVolume({});
    directoryLabels_.push_back(static_cast<std::uint32_t>(labels_.size() - 1));
    directoryLongs_.emplace_back(longPath);
}

void CandidateRows::AddFile(double size, std::uint8_t attr, std::string_view comment, std::string_view longName,
                            std::string_view ownPath) {
    comment = comment.substr(0, kCommentChars);
    // The companion file's values are cut to this length too.
    longName = longName.substr(0, kLongChars);
    ownPath = ownPath.substr(0, kLongChars);
    File f;
    f.size = size;
    f.attr = attr;
    f.comment = comments_.size() & kCommentStarts;
    f.commentSize = static_cast<std::uint8_t>(comment.size());
    comments_.append(comment);
    f.longs = longs_.size() & kCommentStarts;
    f.longNameSize = static_cast<std::uint16_t>(longName.size());
    f.ownPathSize = static_cast<std::uint16_t>(ownPath.size());
    longs_.append(longName);
    longs_.append(ownPath);
    files_.push_back(f);
}

// The row's views point into this object, directoryPath and file.name. The next call overwrites
// longName_ and longDirectory_, so finish with one row before asking for another.
RowText CandidateRows::Row(const DuplicateFile& file, std::string_view directoryPath) const {
    const File& f = files_[file.number];
    RowText row;
    row.kind = NodeKind::Entry;
    row.volume = labels_[directoryLabels_[file.directory]];
    row.directory = directoryPath;
    row.name = file.name;
    row.size = f.size;
    row.date = file.date;
    row.attr = static_cast<std::uint8_t>(f.attr);
    row.archive = InnermostArchive(directoryPath);
    row.comment = std::string_view(comments_).substr(f.comment, f.commentSize);
    const std::string_view longs = std::string_view(longs_).substr(f.longs, f.longNameSize + f.ownPathSize);
    if (f.longNameSize != 0)
        longName_.assign(longs.substr(0, f.longNameSize));
    else
        longName_ = plat::Cp437ToUtf8(row.name);
    const std::string& longDirectory = directoryLongs_[file.directory];
    longDirectory_ = longDirectory.empty() ? plat::Cp437ToUtf8(directoryPath) : longDirectory;
    row.longName = longName_;
    row.longPath = longDirectory_;
    // With a long name of 5 bytes and an own path of 9, longs spans 14 bytes and the tail starts
    // at byte 5.
    row.longTail = f.ownPathSize != 0 ? longs.substr(f.longNameSize) : std::string_view(longName_);
    return row;
}
