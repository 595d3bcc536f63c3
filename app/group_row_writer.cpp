#include "app/group_row_writer.h"

#include <ostream>
#include <string_view>

namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

GroupRowWriter::GroupRowWriter(std::ostream& out, CliFormat format)
    : out_(out), format_(format), writer_(row_, format, true) {
    if (format_ == CliFormat::Csv) pending_ = "group," + row_.str();  // the header's first column
}

void GroupRowWriter::Write(std::uint32_t group, const CliRow& row) {
    ++rows_;
    row_.str({});
    writer_.Write(row);
    const std::string text = row_.str();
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
