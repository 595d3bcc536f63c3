// Rows of entries with their group's number as the first column, each row otherwise
// as export writes it: `group,kind,volume,...` in CSV, `{"group":N,"kind":...}` in JSON.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/row_format.h"

class GroupRowWriter {
public:
    GroupRowWriter(std::ostream& out, CliFormat format);
    ~GroupRowWriter() { Flush(); }
    GroupRowWriter(const GroupRowWriter&) = delete;
    GroupRowWriter& operator=(const GroupRowWriter&) = delete;

    void Write(std::uint32_t group, const RowText& row);
    // Hands the rows written so far to the output stream.
    void Flush();
    std::int64_t Rows() const { return rows_; }

private:
    std::ostream& out_;
    CliFormat format_;
    RowFormat rowFormat_;  // rows as export writes them
    std::string pending_;  // rows for out_, handed over in large blocks
    std::int64_t rows_ = 0;
};
