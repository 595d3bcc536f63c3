#include "app/candidate_rows.h"

#include "app/cli_rows.h"
#include "platform/base/cp437.h"

namespace {

// No comment is longer; a longer one could not be shown.
constexpr std::size_t kCommentChars = 80;
// What a comment's start can hold (256 TiB of comments).
constexpr std::uint64_t kCommentStarts = (std::uint64_t{1} << 48) - 1;

}  // namespace

void CandidateRows::EnterVolume(std::string_view label) { labels_.emplace_back(label); }

void CandidateRows::EnterDirectory() {
    if (labels_.empty()) EnterVolume({});
    directoryLabels_.push_back(static_cast<std::uint32_t>(labels_.size() - 1));
}

void CandidateRows::AddFile(double size, std::uint8_t attr, std::string_view comment) {
    comment = comment.substr(0, kCommentChars);
    File f;
    f.size = size;
    f.attr = attr;
    f.comment = comments_.size() & kCommentStarts;
    f.commentSize = static_cast<std::uint8_t>(comment.size());
    comments_.append(comment);
    files_.push_back(f);
}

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
    longName_ = plat::Cp437ToUtf8(row.name);
    longDirectory_ = plat::Cp437ToUtf8(directoryPath);
    row.longName = longName_;
    row.longPath = longDirectory_;
    row.longTail = longName_;
    return row;
}
