#include "app/group_row_writer.h"

#include <ostream>
#include <string>
#include <string_view>

namespace {

// The CSV header's first column, ahead of the header the row writer writes.
std::ostream& WithGroupHeader(std::ostream& out, CliFormat format) {
    if (format == CliFormat::Csv) out << "group,";
    return out;
}

}  // namespace

GroupRowWriter::GroupRowWriter(std::ostream& out, CliFormat format)
    : out_(out),
      format_(format),
      writer_(format == CliFormat::Json ? object_ : WithGroupHeader(out, format), format, true) {}

void GroupRowWriter::Write(std::uint32_t group, const CliRow& row) {
    ++rows_;
    if (format_ != CliFormat::Json) {
        out_ << group << (format_ == CliFormat::Csv ? ',' : '\t');
        writer_.Write(row);
        return;
    }
    object_.str({});
    writer_.Write(row);
    const std::string object = object_.str();
    out_ << "{\"group\":" << group << ',' << std::string_view(object).substr(1);
}
