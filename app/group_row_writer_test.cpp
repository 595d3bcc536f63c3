#include "app/group_row_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// Keeps what it is given; fails every write once failWith is set.
class TextSink final : public OutputSink {
public:
    int Write(std::string_view bytes) override {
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
    row.date = (14 << 9) | (6 << 5) | 15;  // 1994-06-15
    row.attr = 0x20;
    row.comment = "x, \"y\"";
    return row;
}

// Each format's row is export's, after the group's column.
TEST(GroupRowWriterTest, TheGroupComesFirstInEveryFormat) {
    struct Case {
        CliFormat format;
        const char* text;
    };
    const Case cases[] = {
        {CliFormat::Tsv,
         "7\tentry\tDISK1\tDISK1:\\SUB\\A.DAT\tA.DAT\t5000\t1994-06-15\tA\t\tx, \"y\"\t\t\n"
         "4294967295\tentry\tDISK1\tDISK1:\\SUB\\A.DAT\tA.DAT\t5000\t1994-06-15\tA\t\tx, \"y\"\t\t\n"},
        {CliFormat::Csv,
         "group,kind,volume,path,name,size,date,attributes,archive,comment,long_name,long_path\r\n"
         "7,entry,DISK1,DISK1:\\SUB\\A.DAT,A.DAT,5000,1994-06-15,A,,\"x, \"\"y\"\"\",,\r\n"
         "4294967295,entry,DISK1,DISK1:\\SUB\\A.DAT,A.DAT,5000,1994-06-15,A,,\"x, \"\"y\"\"\",,\r\n"},
        {CliFormat::Json,
         "{\"group\":7,\"kind\":\"entry\",\"volume\":\"DISK1\",\"path\":\"DISK1:\\\\SUB\\\\A.DAT\",\"name\":\"A.DAT\","
         "\"size\":5000,\"date\":\"1994-06-15\",\"attributes\":\"A\",\"archive\":\"\",\"comment\":\"x, "
         "\\\"y\\\"\",\"long_name\":\"\",\"long_path\":\"\"}\n"
         "{\"group\":4294967295,\"kind\":\"entry\",\"volume\":\"DISK1\",\"path\":\"DISK1:\\\\SUB\\\\A.DAT\",\"name\":"
         "\"A.DAT\",\"size\":5000,\"date\":\"1994-06-15\",\"attributes\":\"A\",\"archive\":\"\",\"comment\":"
         "\"x, \\\"y\\\"\",\"long_name\":\"\",\"long_path\":\"\"}\n"},
    };
    for (const Case& c : cases) {
        TextSink sink;
        GroupRowWriter writer(sink, c.format);
        EXPECT_TRUE(writer.Put(7, Entry()));
        EXPECT_TRUE(writer.Put(4294967295u, Entry()));
        EXPECT_EQ(writer.Finish(), 0);
        EXPECT_EQ(sink.text, c.text);
        EXPECT_EQ(writer.Rows(), 2);
    }
}

TEST(GroupRowWriterTest, NoRowsIsTheCsvHeaderAlone) {
    for (CliFormat format : {CliFormat::Tsv, CliFormat::Csv, CliFormat::Json}) {
        TextSink sink;
        GroupRowWriter writer(sink, format);
        EXPECT_EQ(writer.Finish(), 0);
        EXPECT_EQ(sink.text,
                  format == CliFormat::Csv
                      ? "group,kind,volume,path,name,size,date,attributes,archive,comment,long_name,long_path\r\n"
                      : "");
    }
}

// The rows go out in large blocks; after the first failed write none is tried again.
TEST(GroupRowWriterTest, AFailedWriteIsKeptAndEndsTheRows) {
    TextSink sink;
    sink.failWith = ENOSPC;
    GroupRowWriter writer(sink, CliFormat::Tsv);
    bool put = true;
    std::uint32_t group = 0;
    while (put && group < 100000) put = writer.Put(++group, Entry());
    EXPECT_FALSE(put);
    EXPECT_GT(group, 1000u) << "rows were not gathered into blocks";
    EXPECT_EQ(writer.Finish(), ENOSPC);
    EXPECT_EQ(sink.writes, 1);
}

}  // namespace
