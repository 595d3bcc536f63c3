/*
 * Put and Finish report the error kept by the buffer, and since rows gather there, a failed write
 * may show only at a later row or at Finish.
 */
#include "app/row_output.h"

RowOutput::RowOutput(OutputSink& sink, CliFormat format, RowLayout layout) : buffer_(sink), format_(format, layout) {}

void RowOutput::Header() {
    headerPut_ = true;
    buffer_.Commit(format_.PutHeader(buffer_.Room(kRowRoom)));
}

bool RowOutput::Put(const RowText& row) {
    if (!headerPut_) Header();
    buffer_.Commit(format_.PutRow(buffer_.Room(kRowRoom), row));
    ++rows_;
    return buffer_.Error() == 0;
}

int RowOutput::Finish(bool header) {
    if (!headerPut_ && header) Header();
    buffer_.Flush();
    return buffer_.Error();
}
