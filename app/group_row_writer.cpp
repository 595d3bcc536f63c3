#include "app/group_row_writer.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// The most the group's column adds to a row: a 32-bit number and what joins it.
constexpr std::size_t kGroupRoom = 24;

char* PutText(char* w, std::string_view text) {
    std::memcpy(w, text.data(), text.size());
    return w + text.size();
}

}  // namespace

GroupRowWriter::GroupRowWriter(OutputSink& sink, CliFormat format)
    : buffer_(sink), format_(format), rowFormat_(format, RowLayout::Groups) {
    if (format_ == CliFormat::Csv) buffer_.Commit(rowFormat_.PutHeader(PutText(buffer_.Room(kRowRoom), "group,")));
}

bool GroupRowWriter::Put(std::uint32_t group, const RowText& row) {
    ++rows_;
    char* w = buffer_.Room(kGroupRoom + kRowRoom);
    if (format_ == CliFormat::Json) {
        // The row's own "{" becomes the comma after the group.
        w = PutText(w, "{\"group\":");
        w = std::to_chars(w, w + kGroupRoom, group).ptr;
        char* brace = w;
        w = rowFormat_.PutRow(w, row);
        *brace = ',';
    } else {
        w = std::to_chars(w, w + kGroupRoom, group).ptr;
        *w++ = format_ == CliFormat::Csv ? ',' : '\t';
        w = rowFormat_.PutRow(w, row);
    }
    buffer_.Commit(w);
    return buffer_.Error() == 0;
}

int GroupRowWriter::Finish() {
    buffer_.Flush();
    return buffer_.Error();
}
