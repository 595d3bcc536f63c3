#include "app/row_format.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "app/row_columns.h"
#include "app/row_fields.h"
#include "platform/base/cp437.h"
#include "platform/base/unicode_text.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// The program's column of that name (a name it lacks stops the build).
constexpr RowColumn Column(std::string_view name) {
    for (const RowColumn& c : row_columns::kRowColumns)
        if (c.name == name) return c;
    throw "no such column";
}

// The tests of how rows are written see these columns, the program's own, so that a
// column added to the program changes none of their rows: list's, and export's.
constexpr RowColumn kEntryColumns[] = {Column("volume"), Column("path"),       Column("name"),    Column("size"),
                                       Column("date"),   Column("attributes"), Column("archive"), Column("comment")};
constexpr RowColumn kNodeColumns[] = {Column("kind"),    Column("volume"),    Column("path"),       Column("name"),
                                      Column("size"),    Column("date"),      Column("attributes"), Column("archive"),
                                      Column("comment"), Column("long_name"), Column("long_path")};

RowFormat Entries(CliFormat format) { return RowFormatOf<kEntryColumns>(format, RowLayout::Entries); }
RowFormat Nodes(CliFormat format) { return RowFormatOf<kNodeColumns>(format, RowLayout::Nodes); }

// The row keeps views of name and comment, so the caller's text has to outlive it; the literals
// passed here do.
RowText Entry(std::string_view name, double size, std::string_view comment = {}) {
    RowText row;
    row.volume = "DISK1";
    row.directory = "DISK1:\\SUB";
    row.name = name;
    row.size = size;
    // The year counts from 1980 in the top seven bits, followed by four bits of month and five of
    // day, so 14 gives 1994.
    row.date = (14 << 9) | (6 << 5) | 15;  // 1994-06-15
    // Read-only (0x01) plus archive (0x20), which the expected lines show as RA.
    row.attr = 0x21;
    row.comment = comment;
    return row;
}

// Every format writes the same whole number of the stored size, halves to even.
TEST(RowFormatTest, SizesAreTheSameWholeNumberInEveryFormat) {
    struct Case {
        double size;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {9, "9"},
                          {10, "10"},
                          {99, "99"},
                          {100, "100"},
                          {5000, "5000"},
                          {12345678, "12345678"},
                          {8999999999999999.0, "8999999999999999"},
                          {-1, "-1"},
                          {-12345, "-12345"},
                          {2.5, "2"},
                          {3.5, "4"},
                          {1099511627776.0, "1099511627776"},
                          {1e20, "100000000000000000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RowText row = Entry("A.DAT", c.size);
        EXPECT_EQ(Entries(CliFormat::Tsv).Row(row),
                  std::string("DISK1\tDISK1:\\SUB\\A.DAT\tA.DAT\t") + c.text + "\t1994-06-15\tRA\t\t\n");
        EXPECT_EQ(Entries(CliFormat::Csv).Row(row),
                  std::string("DISK1,DISK1:\\SUB\\A.DAT,A.DAT,") + c.text + ",1994-06-15,RA,,\r\n");
        const std::string json = Entries(CliFormat::Json).Row(row);
        EXPECT_NE(json.find(std::string("\"size\":") + c.text + ","), std::string::npos) << json;
    }
}

// Whole numbers as std::to_chars writes them: every one below 10^5, random ones up to
// 10^8 (written as one word of digits) and beyond (two digits at a time).
TEST(RowFormatTest, WholeNumbersAreWrittenAsToCharsWritesThem) {
    std::mt19937_64 random(36);
    auto check = [](std::uint64_t v) {
        char mine[64], theirs[64];
        const char* end = row_fields::PutWhole(mine, v);
        const char* want = std::to_chars(theirs, theirs + sizeof theirs, v).ptr;
        ASSERT_EQ(std::string_view(mine, end), std::string_view(theirs, want)) << v;
    };
    for (std::uint64_t v = 0; v < 100000; ++v) check(v);
    for (int i = 0; i < 100000; ++i) check(random() % 100000000);
    for (std::uint64_t v : {99999999ULL, 100000000ULL, 123456789012ULL, ~0ULL}) check(v);
}

// CP437 to UTF-8 (control codes as glyphs), CSV quoting and JSON escapes: what a
// strict parser reads back is the text.
TEST(RowFormatTest, TextsAreConvertedQuotedAndEscaped) {
    const RowText row = Entry("\x84\x01.TXT", 1, "say \"hi\", \\ \x09 \xdb");
    EXPECT_EQ(Entries(CliFormat::Tsv).Row(row),
              "DISK1\tDISK1:\\SUB\\ä☺.TXT\tä☺.TXT\t1\t1994-06-15\tRA\t\tsay \"hi\", \\ ○ █\n");
    EXPECT_EQ(Entries(CliFormat::Csv).Row(row),
              "DISK1,DISK1:\\SUB\\ä☺.TXT,ä☺.TXT,1,1994-06-15,RA,,\"say \"\"hi\"\", \\ ○ █\"\r\n");
    const nlohmann::json parsed = nlohmann::json::parse(RowFormat(CliFormat::Json, RowLayout::Nodes).Row(row));
    EXPECT_EQ(parsed["kind"], "entry");
    EXPECT_EQ(parsed["path"], "DISK1:\\SUB\\ä☺.TXT");
    EXPECT_EQ(parsed["comment"], "say \"hi\", \\ ○ █");
}

// Texts copied in words up to each byte that is not plain ASCII: random texts of
// plain bytes, commas, quotes, backslashes, control codes and bytes above 127, of every
// length around the word sizes, read back as a byte-by-byte conversion gives them.
TEST(RowFormatTest, TextsOfEveryMixReadBackAsConverted) {
    std::mt19937 random(36);
    const std::string bytes = std::string("ABCxyz019 .~") + ",\"\\\x01\x1f\x7f\x80\xe9\xff";
    auto text = [&](std::size_t most) {
        std::string s;
        const std::size_t n = random() % (most + 1);
        for (std::size_t i = 0; i < n; ++i) s += bytes[random() % (random() % 3 == 0 ? bytes.size() : 12)];
        return s;
    };
    auto csv = [](const std::string& utf8) {
        if (utf8.find_first_of(",\"") == std::string::npos) return utf8;
        std::string quoted = "\"";
        for (char c : utf8) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    };
    const RowFormat tsvRows = Entries(CliFormat::Tsv), csvRows = Entries(CliFormat::Csv),
                    jsonRows = Entries(CliFormat::Json);
    for (int i = 0; i < 3000; ++i) {
        const std::string directory = "D:" + text(30), name = text(12), comment = text(30);
        RowText row = Entry(name, 1, comment);
        row.volume = "D";
        row.directory = directory;
        const std::string path = plat::Cp437ToUtf8(std::string(directory).append("\\").append(name));
        const std::string note = plat::Cp437ToUtf8(comment);
        SCOPED_TRACE(std::string(directory).append(" | ").append(name).append(" | ").append(comment));
        const std::string tsv = tsvRows.Row(row);
        ASSERT_TRUE(tsv.starts_with("D\t" + path + "\t" + plat::Cp437ToUtf8(name) + "\t")) << tsv;
        ASSERT_TRUE(tsv.ends_with("\t" + note + "\n")) << tsv;
        const std::string line = csvRows.Row(row);
        ASSERT_TRUE(line.starts_with("D," + csv(path) + "," + csv(plat::Cp437ToUtf8(name)) + ",")) << line;
        ASSERT_TRUE(line.ends_with("," + csv(note) + "\r\n")) << line;
        const nlohmann::json parsed = nlohmann::json::parse(jsonRows.Row(row));
        ASSERT_EQ(parsed["path"], path);
        ASSERT_EQ(parsed["comment"], note);
    }
}

// Long texts (UTF-8 or not) of plain bytes, commas, quotes, backslashes, controls and
// other bytes, of every length around the word sizes: each format shows them as every
// output does (plat::ShownUtf8), quoted or escaped, the long path joined with "\".
TEST(RowFormatTest, LongTextsReadBackAsShown) {
    std::mt19937 random(36);
    const std::vector<std::string> pieces = {"A",  "z",  "0",    " ",    ".",        "~",   ",",
                                             "\"", "\\", "\x01", "\x7f", "\xc3\xa9", "\xff"};
    auto text = [&](std::size_t most) {
        std::string s;
        for (std::size_t n = random() % (most + 1); n > 0; --n)
            s += pieces[random() % (random() % 3 == 0 ? pieces.size() : 6)];
        return s;
    };
    auto csv = [](const std::string& shown) {
        if (shown.find_first_of(",\"") == std::string::npos) return shown;
        std::string quoted = "\"";
        for (char c : shown) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    };
    const RowFormat tsvRows(CliFormat::Tsv, RowLayout::Nodes), csvRows(CliFormat::Csv, RowLayout::Nodes),
        jsonRows(CliFormat::Json, RowLayout::Nodes);
    for (int i = 0; i < 3000; ++i) {
        const std::string longName = text(20), longPath = text(20);
        RowText row = Entry("A", 1);
        row.longName = row.longTail = longName;
        row.longPath = longPath;
        std::string path = plat::ShownUtf8(longPath);
        if (!longName.empty()) {  // an entry's own path: none joined
            if (!path.empty() && path.back() != '\\') path += '\\';
            path += plat::ShownUtf8(longName);
        }
        SCOPED_TRACE(std::string(longPath).append(" | ").append(longName));
        ASSERT_TRUE(tsvRows.Row(row).ends_with("\t" + plat::ShownUtf8(longName) + "\t" + path + "\t\n"));
        ASSERT_TRUE(csvRows.Row(row).ends_with("," + csv(plat::ShownUtf8(longName)) + "," + csv(path) + ",\r\n"));
        const nlohmann::json parsed = nlohmann::json::parse(jsonRows.Row(row));
        ASSERT_EQ(parsed["long_name"], plat::ShownUtf8(longName));
        ASSERT_EQ(parsed["long_path"], path);
    }
}

// The rows of one node copy its texts as the row before wrote them: whatever the
// texts (long, quoted, escaped, not ASCII), in every format, each row is as it is
// when written alone.
TEST(RowFormatTest, RowsOfOneNodeAreWrittenAsAlone) {
    std::mt19937 random(36);
    const std::string bytes = std::string("ABCxyz019 .~") + ",\"\\\x01\x7f\x80\xe9";
    auto text = [&](std::size_t most) {
        std::string s;
        const std::size_t n = random() % (most + 1);
        for (std::size_t i = 0; i < n; ++i) s += bytes[random() % (random() % 3 == 0 ? bytes.size() : 12)];
        return s;
    };
    for (const CliFormat format : {CliFormat::Tsv, CliFormat::Csv, CliFormat::Json}) {
        for (const RowLayout layout : {RowLayout::Entries, RowLayout::Nodes, RowLayout::Groups}) {
            const RowFormat rows(format, layout), alone(format, layout);
            std::uint64_t node = 0;
            for (int n = 0; n < 300; ++n) {
                const std::string volume = text(12), directory = "D:" + text(n % 10 == 0 ? 200 : 30);
                const std::string longPath = n % 3 == 0 ? plat::Cp437ToUtf8(directory) : directory;
                ++node;
                for (int e = 0; e < 4; ++e) {
                    const std::string name = text(12), tail = e % 2 == 0 ? name : text(20), comment = text(5);
                    RowText row = Entry(name, e, comment);
                    row.kind = e == 0 && layout == RowLayout::Nodes ? NodeKind::Directory : NodeKind::Entry;
                    row.volume = volume;
                    row.directory = directory;
                    row.longPath = longPath;
                    row.longName = tail;
                    if (row.kind == NodeKind::Entry) row.longTail = tail;
                    row.node = node;
                    const std::string shown = rows.Row(row);
                    row.node = 0;
                    ASSERT_EQ(shown, alone.Row(row));
                }
            }
        }
    }
}

// Every text at its longest, of the bytes each format writes longest: the row stays
// inside the room every writer gives a row (a long path from a companion file may be
// as long as a host path).
TEST(RowFormatTest, TheLongestRowFitsItsRoom) {
    const std::string glyphs(kLongTextBytes, '\xdb'), quotes(kLongTextBytes, '"');
    for (const CliFormat format : {CliFormat::Tsv, CliFormat::Csv, CliFormat::Json}) {
        for (const RowLayout layout : {RowLayout::Entries, RowLayout::Nodes, RowLayout::Groups}) {
            for (const NodeKind kind : {NodeKind::Volume, NodeKind::Directory, NodeKind::Entry}) {
                RowText row = Entry(std::string_view(glyphs).substr(0, 12), -1.5e300, glyphs);
                row.kind = kind;
                row.volume = row.name;
                row.directory = row.archive = glyphs;
                row.longName = row.longPath = row.longTail = row.source = quotes;
                row.attr = 0xFF;
                const std::size_t size = RowFormat(format, layout).Row(row).size();
                EXPECT_LE(size + 64, kRowRoom);
            }
        }
    }
}

TEST(RowFormatTest, KindsAndMissingFields) {
    RowText dir;
    dir.kind = NodeKind::Archive;
    dir.volume = "V";
    dir.directory = "V:\\A.ZIP";
    EXPECT_EQ(Nodes(CliFormat::Tsv).Row(dir), "archive\tV\tV:\\A.ZIP\t\t\t\t\t\t\t\t\n");
    EXPECT_EQ(
        Nodes(CliFormat::Json).Row(dir),
        "{\"kind\":\"archive\",\"volume\":\"V\",\"path\":\"V:\\\\A.ZIP\",\"name\":\"\",\"size\":null,"
        "\"date\":null,\"attributes\":\"\",\"archive\":\"\",\"comment\":\"\",\"long_name\":\"\",\"long_path\":\"\"}\n");
    RowText member = Entry("M.C", 9);
    member.directory = "V:\\A.ZIP";
    member.archive = member.directory;
    member.size.reset();
    member.date = 0;
    EXPECT_EQ(Entries(CliFormat::Tsv).Row(member), "DISK1\tV:\\A.ZIP\\M.C\tM.C\t\t\tRA\tV:\\A.ZIP\t\n");
    char header[kRowRoom];
    EXPECT_EQ(std::string(header, Nodes(CliFormat::Csv).PutHeader(header)),
              "kind,volume,path,name,size,date,attributes,archive,comment,long_name,long_path\r\n");
    EXPECT_EQ(Nodes(CliFormat::Tsv).PutHeader(header), header);
}

// The program's columns: export writes every column in the table's order, the kind
// first; dupes export's but for the source of volume rows; list and find only those of
// entries, without the kind and long forms of export's mixed rows.
TEST(RowFormatTest, EachLayoutShowsItsColumns) {
    auto header = [](RowLayout layout) {
        char line[kRowRoom];
        std::string text(line, RowFormat(CliFormat::Csv, layout).PutHeader(line));
        return text.substr(0, text.size() - 2) + ",";
    };
    std::string every = ",";
    for (const RowColumn& c : row_columns::kRowColumns) every.append(c.name).append(",");
    const std::string nodes = "," + header(RowLayout::Nodes), groups = "," + header(RowLayout::Groups),
                      entries = "," + header(RowLayout::Entries);
    EXPECT_EQ(nodes, every);
    EXPECT_TRUE(nodes.starts_with(",kind,volume,path,name,")) << nodes;
    EXPECT_NE(nodes.find(",long_name,long_path,source,"), std::string::npos) << nodes;
    EXPECT_TRUE(groups.starts_with(",kind,volume,path,name,")) << groups;
    EXPECT_NE(groups.find(",long_name,long_path,"), std::string::npos) << groups;
    EXPECT_TRUE(entries.starts_with(",volume,path,name,")) << entries;
    for (const char* name : {",source,", ",kind,", ",long_name,", ",long_path,"})
        EXPECT_EQ(entries.find(name), std::string::npos) << name;
    EXPECT_EQ(groups.find(",source,"), std::string::npos) << groups;
}

}  // namespace

namespace {

// The rows' own date decoding agrees with DecodeDosDate on every packed value.
TEST(RowFormatTest, EveryPackedDate) {
    static constexpr RowColumn kDate[] = {Column("date")};
    const RowFormat tsv = RowFormatOf<kDate>(CliFormat::Tsv, RowLayout::Entries);
    for (unsigned packed = 0; packed <= 0xFFFF; ++packed) {
        RowText row;
        row.kind = NodeKind::Volume;
        row.date = static_cast<std::uint16_t>(packed);
        const std::string line = tsv.Row(row);
        const std::optional<CliDate> d = DecodeDosDate(row.date);
        char want[16] = "";
        if (d) std::snprintf(want, sizeof want, "%04d-%02d-%02d", d->year, d->month, d->day);
        ASSERT_EQ(line, std::string(want) + "\n") << packed;
    }
}

}  // namespace

namespace {

// A table with one column more: an entry's extension, for entries only. Every format
// writes it in its place, and a layout of other kinds shows it empty.
constexpr auto kWithExtension = [] {
    std::array<RowColumn, std::size(row_columns::kRowColumns) + 1> columns{};
    std::size_t n = 0;
    for (const RowColumn& c : row_columns::kRowColumns) columns[n++] = c;
    columns[n] = {"extension", KindBit(NodeKind::Entry), FieldShape::Text, [](const RowText& r) {
                      const std::size_t dot = r.name.rfind('.');
                      return Field{.head = dot == std::string_view::npos ? std::string_view{} : r.name.substr(dot + 1)};
                  }};
    return columns;
}();

// A row without its line end (and JSON's closing brace).
std::string Cut(const std::string& row, std::size_t end) { return row.substr(0, row.size() - end); }

TEST(RowFormatTest, AColumnAddedIsWrittenByEveryFormat) {
    const RowText row = Entry("A.DAT", 7);
    EXPECT_EQ(RowFormatOf<kWithExtension>(CliFormat::Tsv, RowLayout::Entries).Row(row),
              Cut(RowFormat(CliFormat::Tsv, RowLayout::Entries).Row(row), 1) + "\tDAT\n");
    EXPECT_EQ(RowFormatOf<kWithExtension>(CliFormat::Csv, RowLayout::Nodes).Row(row),
              Cut(RowFormat(CliFormat::Csv, RowLayout::Nodes).Row(row), 2) + ",DAT\r\n");
    EXPECT_EQ(RowFormatOf<kWithExtension>(CliFormat::Json, RowLayout::Groups).Row(row),
              Cut(RowFormat(CliFormat::Json, RowLayout::Groups).Row(row), 2) + ",\"extension\":\"DAT\"}\n");
    char header[kRowRoom], own[kRowRoom];
    const RowFormat csv = RowFormatOf<kWithExtension>(CliFormat::Csv, RowLayout::Nodes);
    EXPECT_EQ(std::string(header, csv.PutHeader(header)),
              Cut(std::string(own, RowFormat(CliFormat::Csv, RowLayout::Nodes).PutHeader(own)), 2) + ",extension\r\n");
    RowText volume;
    volume.kind = NodeKind::Volume;
    volume.volume = volume.name = "V.X";
    EXPECT_EQ(csv.Row(volume), Cut(RowFormat(CliFormat::Csv, RowLayout::Nodes).Row(volume), 2) + ",\r\n");
}

// A column for volume rows alone is no column of list or find.
constexpr auto kWithVolumeColumn = [] {
    std::array<RowColumn, std::size(row_columns::kRowColumns) + 1> columns{};
    std::size_t n = 0;
    for (const RowColumn& c : row_columns::kRowColumns) columns[n++] = c;
    columns[n] = {"origin", KindBit(NodeKind::Volume), FieldShape::Text,
                  [](const RowText& r) { return Field{.head = r.volume}; }};
    return columns;
}();

TEST(RowFormatTest, AColumnOfOtherKindsIsLeftOutOfEntryRows) {
    const RowText row = Entry("A.DAT", 7);
    EXPECT_EQ(RowFormatOf<kWithVolumeColumn>(CliFormat::Tsv, RowLayout::Entries).Row(row),
              RowFormat(CliFormat::Tsv, RowLayout::Entries).Row(row));
    EXPECT_EQ(RowFormatOf<kWithVolumeColumn>(CliFormat::Json, RowLayout::Nodes).Row(row),
              Cut(RowFormat(CliFormat::Json, RowLayout::Nodes).Row(row), 2) + ",\"origin\":\"\"}\n");
}

}  // namespace
