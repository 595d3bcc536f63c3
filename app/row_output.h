// The rows of list, find and export on their way out: formatted into one buffer that
// goes to the sink in large blocks; the header (CSV) comes before the first row, or at
// the end when there was none.
#pragma once

#include <cstdint>

#include "app/output_buffer.h"
#include "app/row_format.h"

class RowOutput {
public:
    RowOutput(OutputSink& sink, CliFormat format, RowLayout layout);

    // False once the output cannot be written.
    bool Put(const RowText& row);
    // Writes what is left (the header too when no row came and header is set); 0, or
    // the errno of the first write that failed.
    int Finish(bool header);
    std::int64_t Rows() const { return rows_; }

private:
    void Header();

    OutputBuffer buffer_;
    RowFormat format_;
    bool headerPut_ = false;
    std::int64_t rows_ = 0;
};
