// Rows of entries with their group's number as the first column, each row otherwise
// as export writes it (but for the columns of volume rows alone): `group,kind,volume,...`
// in CSV, `{"group":N,"kind":...}` in JSON.
// They are formatted straight into one buffer that goes to the sink in large blocks;
// the CSV header comes first, rows or none.
#pragma once

#include <cstdint>

#include "app/output_buffer.h"
#include "app/row_format.h"

class GroupRowWriter {
public:
    GroupRowWriter(OutputSink& sink, CliFormat format);

    // False once the output cannot be written.
    bool Put(std::uint32_t group, const RowText& row);
    // Writes what is left; 0, or the errno of the first write that failed.
    int Finish();
    std::int64_t Rows() const { return rows_; }

private:
    OutputBuffer buffer_;
    CliFormat format_;
    RowFormat rowFormat_;  // rows as export writes them, in the Groups layout
    std::int64_t rows_ = 0;
};
