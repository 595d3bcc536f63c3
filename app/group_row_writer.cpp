#include "app/group_row_writer.h"

#include <ostream>
#include <string_view>

namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

GroupRowWriter::GroupRowWriter(std::ostream& out, CliFormat format)
    : out_(out), format_(format), rowFormat_(format, true) {
    if (format_ == CliFormat::Csv) {  // the header, with the group's column first
        char header[kRowRoom];
        pending_ = "group," + std::string(header, rowFormat_.PutHeader(header));
    }
}

void GroupRowWriter::Write(std::uint32_t group, const RowText& row) {
    ++rows_;
    const std::string text = rowFormat_.Row(row);
    if (format_ == CliFormat::Json) {
        pending_ += "{\"group\":";
        pending_ += std::to_string(group);
        pending_ += ',';
        pending_ += std::string_view(text).substr(1);
    } else {
        pending_ += std::to_string(group);
        pending_ += format_ == CliFormat::Csv ? ',' : '\t';
        pending_ += text;
    }
    if (pending_.size() >= kBlock) Flush();
}

void GroupRowWriter::Flush() {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}
