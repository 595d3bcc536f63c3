// Rows of entries with their group's number as the first column, each row otherwise
// as export writes it: `group,kind,volume,...` in CSV, `{"group":N,"kind":...}` in JSON.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <sstream>

#include "app/cli_rows.h"

class GroupRowWriter {
public:
    GroupRowWriter(std::ostream& out, CliFormat format);
    void Write(std::uint32_t group, const CliRow& row);
    std::int64_t Rows() const { return rows_; }

private:
    std::ostream& out_;
    CliFormat format_;
    std::ostringstream object_;  // a JSON row, before the group goes in front of its keys
    RowWriter writer_;
    std::int64_t rows_ = 0;
};
