/*
 * Compares the bytes a GroupRowWriter hands to an in-memory sink with text built from RowFormat in
 * the same Groups layout. What is held here is therefore how the group joins a row, the header,
 * the count of rows and what a failed write does, not a row's own columns. Rows wait in the
 * writer's buffer, so the text is read after Finish.
 */
#include "app/group_row_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// Keeps what it is given; fails every write once failWith is set.
class TextSink final : public OutputSink {
public:
    int Write(std::string_view bytes) override {
        // Counted before the write can fail, so that a second try after a failure would show.
        ++writes;
        if (failWith != 0) return failWith;
        text.append(bytes);
        return 0;
    }
    std::string text;
    int failWith = 0;
    int writes = 0;
};

RowText Entry() {
    RowText row;
    row.volume = "DISK1";
    row.directory = "DISK1:\\SUB";
    row.name = "A.DAT";
    row.size = 5000;
    // A DOS date, years from 1980 above four bits of month and five of day: 7168 + 192 + 15 =
    // 7375.
    row.date = (14 << 9) | (6 << 5) | 15;  // 1994-06-15
    row.attr = 0x20;
    row.comment = "x, \"y\"";
    return row;
}

// Each format's row is the Groups layout's (export's, but for the columns of volume
// rows alone), after the group's column.
TEST(GroupRowWriterTest, TheGroupComesFirstInEveryFormat) {
    for (CliFormat format : {CliFormat::Tsv, CliFormat::Csv, CliFormat::Json}) {
        const RowFormat rows(format, RowLayout::Groups);
        const std::string row = rows.Row(Entry());
        std::string want;
        if (format == CliFormat::Csv) {
            char header[kRowRoom];
            // PutHeader returns the end of what it wrote, so the two pointers bound the string
            // without a NUL.
            want = "group," + std::string(header, rows.PutHeader(header));
        }
        for (const char* group : {"7", "4294967295"}) {
            if (format == CliFormat::Json) {
                // substr(1) drops the row's own "{", since the group has opened the object
                // already.
                want.append("{\"group\":").append(group).append(",").append(row.substr(1));
            } else {
                want.append(group).append(format == CliFormat::Csv ? "," : "\t").append(row);
            }
        }
        TextSink sink;
        GroupRowWriter writer(sink, format);
        EXPECT_TRUE(writer.Put(7, Entry()));
        EXPECT_TRUE(writer.Put(4294967295u, Entry()));
        EXPECT_EQ(writer.Finish(), 0);
        EXPECT_EQ(sink.text, want);
        EXPECT_EQ(writer.Rows(), 2);
    }
}

TEST(GroupRowWriterTest, NoRowsIsTheCsvHeaderAlone) {
    for (CliFormat format : {CliFormat::Tsv, CliFormat::Csv, CliFormat::Json}) {
        TextSink sink;
        GroupRowWriter writer(sink, format);
        EXPECT_EQ(writer.Finish(), 0);
        char header[kRowRoom];
        const RowFormat rows(format, RowLayout::Groups);
        EXPECT_EQ(sink.text, format == CliFormat::Csv ? "group," + std::string(header, rows.PutHeader(header)) : "");
        if (format == CliFormat::Csv) {
            EXPECT_TRUE(sink.text.starts_with("group,kind,volume,path,")) << sink.text;
        }
    }
}

// The rows go out in large blocks; after the first failed write none is tried again.
TEST(GroupRowWriterTest, AFailedWriteIsKeptAndEndsTheRows) {
    TextSink sink;
    sink.failWith = ENOSPC;
    GroupRowWriter writer(sink, CliFormat::Tsv);
    // The limit on group ends the loop even if Put never returns false; group is left as the
    // number of rows offered, the refused one included.
    bool put = true;
    std::uint32_t group = 0;
    while (put && group < 100000) put = writer.Put(++group, Entry());
    EXPECT_FALSE(put);
    EXPECT_GT(group, 1000u) << "rows were not gathered into blocks";
    EXPECT_EQ(writer.Finish(), ENOSPC);
    // Finish flushes again with the error already kept, and that must not reach the sink.
    EXPECT_EQ(sink.writes, 1);
}

}  // namespace
