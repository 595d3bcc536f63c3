#include "catalog/catalog_file.h"

#include <string>

#include "catalog/catalog_stream.h"
#include "catalog/catalog_test_fixture.h"
#include "platform/dos_file.h"

namespace {

class CatalogFileTest : public CatalogFileFixture {
protected:
    // Reads a host file's text into the catalog with ReadLevel.
    void ReadText(const std::string& bytes) {
        HostWrite("IN.CAT", bytes);
        plat::dos::TextFile f;
        ASSERT_EQ(f.Open("T:\\IN.CAT"), 0);
        SetCatalogFile(&f);
        ReadLevel(App.CatalogRoot);
        SetCatalogFile(nullptr);
        f.Close();
    }
    // Writes the catalog with WriteLevel and gives the bytes written.
    std::string WriteText() {
        plat::dos::TextFile f;
        EXPECT_EQ(f.Create("T:\\OUT.CAT"), 0);
        SetCatalogFile(&f);
        WriteLevel(App.CatalogRoot);
        SetCatalogFile(nullptr);
        EXPECT_EQ(f.Close(), 0);
        return HostRead("OUT.CAT");
    }
    static void ExpectParentsLinked(const CatalogNode* parent) {
        for (const CatalogNode* c = parent->Child(); c != nullptr; c = c->Next()) {
            EXPECT_EQ(c->Parent(), parent);
            ExpectParentsLinked(c);
        }
    }
};

TEST_F(CatalogFileTest, ExampleReadsAndWritesBackByteForByte) {
    ReadText(kExampleCatalog);
    EXPECT_FALSE(CatalogIoError);
    EXPECT_EQ(Dump(App.CatalogRoot), kExampleTree);
    ExpectParentsLinked(App.CatalogRoot);
    EXPECT_EQ(WriteText(), kExampleCatalog);
}

TEST_F(CatalogFileTest, EntryLineFields) {
    struct Case {
        std::uint8_t attr;
        double size;
        std::uint16_t date;
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {16, -1, 4753, "UTIL", "16       -1 4753 FFFUTIL"},
        {32, 123456789, 0, "BIG.DAT", "32 123456789 0 FFFBIG.DAT"},
        {32, 12345678, 0, "X", "32 12345678 0 FFFX"},
        {32, 1099511627776.0, 0, "HUGE", "32 1099511627776 0 FFFHUGE"},
        {255, 0, 0x8000, "NEG", "255        0 -32768 FFFNEG"},
        {0, 0, 0xFFFF, "", "0        0 -1 FFF"},
        {0, 0, 0x7FFF, "ABCDEFGHIJKL", "0        0 32767 FFFABCDEFGHIJKL"},
    };
    for (const Case& c : cases) {
        CatalogNode n;
        n.Attr = c.attr;
        n.Size = c.size;
        n.Date = c.date;
        n.Name = c.name;
        EXPECT_EQ(EntryLine(n), c.line);
    }
}

TEST_F(CatalogFileTest, RoundTripKeepsEveryField) {
    CatalogNode* v = Add(App.CatalogRoot, "VOL:", 24, 0, 0);
    CatalogNode* d = Add(v, "", 0, 0, 0, "VOL:");
    Add(d, "EMPTY.TXT", 32, 0, 0xFFFF, "");  // an empty comment is still a comment
    Add(d, "NINE.BIN", 33, 999999999, 0x8001, "nine digits");
    Add(d, "SUB", 16, -1, 4753);
    Add(d, "\xAF" "DELETED\xAE", 0, 0, 0, std::string(80, 'c').c_str());
    Add(App.CatalogRoot, ":", 24, 1457664, 0, "no label yet");
    const std::string first = WriteText();
    EXPECT_NE(first.find("32        0 -1 TTFEMPTY.TXT\r\n\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("0        0 0 TFT\r\nVOL:\r\n"), std::string::npos) << first;

    const std::string before = Dump(App.CatalogRoot);
    NewCatalog();
    ReadText(first);
    EXPECT_EQ(Dump(App.CatalogRoot), before);
    ASSERT_TRUE(App.CatalogRoot->Child()->Child()->Child()->HasComment());
    EXPECT_TRUE(App.CatalogRoot->Child()->Child()->Child()->Comment().empty());
    EXPECT_EQ(WriteText(), first);
}

TEST_F(CatalogFileTest, EmptyCatalogIsAnEmptyFile) {
    EXPECT_EQ(WriteText(), "");
    ReadText("");
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr);
    ReadText("  \r\n\r\n   \n");
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr);
    EXPECT_FALSE(CatalogIoError);
}

// Hand-edited files: what the reader makes of them.
TEST_F(CatalogFileTest, HandEditedFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string tree;
    };
    const Case cases[] = {
        {"name cut to 12", CrLf({"32 1 2 FFFABCDEFGHIJKLMNOP"}), "ABCDEFGHIJKL(32,1,2)"},
        {"comment cut to 80", CrLf({"32 1 2 TFFA", std::string(85, 'c'), "32 1 2 FFFB"}),
         "A(32,1,2)\"" + std::string(80, 'c') + "\""},
        {"LF alone ends a line", "24 5 0 FFTV:\n0 0 0 TFT\nV:\n32 7 1 FFFA.TXT\n",
         "V:(24,5,0){(0,0,0)\"V:\"{A.TXT(32,7,1)}}"},
        {"CR is never in a name or comment", "32 1 2 TTFA\r\r\n\r\n32 1 2 TFFB\rnote\r",
         "A(32,1,2)\"\" B(32,1,2)\"note\""},
        {"any white space between numbers", "  32\t\t 1   2 FFFA\r\n", "A(32,1,2)"},
        {"numbers on separate lines", "32\r\n1\r\n2 FFFA\r\n", "A(32,1,2)"},
        {"attribute keeps its low byte", CrLf({"280 1 2 FFFA"}), "A(24,1,2)"},
        {"any separator after the date", CrLf({"32 1 2\tFFFA"}), "A(32,1,2)"},
        {"only a capital T sets a flag", CrLf({"32 1 2 tttA", "32 1 2 FFFB"}), "A(32,1,2)"},
        {"line ends after the date", CrLf({"32 1 2", "32 1 3 FFFB"}), "(32,1,2)"},
        {"truncated: the flags promise more", CrLf({"24 5 0 FTTV:", "0 0 0 FTF"}), "V:(24,5,0){(0,0,0)}"},
        {"truncated inside a comment line", "32 1 2 TFFA", "A(32,1,2)\"\""},
        {"^Z ends the text", "32 1 2 FTFA\r\n\x1a" "32 1 2 FFFB\r\n", "A(32,1,2)"},
        {"lines after the last volume are ignored", CrLf({"24 5 0 FFFV:", "32 1 2 FFFB"}), "V:(24,5,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCatalog();
        ReadText(c.bytes);
        EXPECT_FALSE(CatalogIoError);
        EXPECT_EQ(Dump(App.CatalogRoot), c.tree);
        ExpectParentsLinked(App.CatalogRoot);
    }
}

TEST_F(CatalogFileTest, MalformedNumbersStopWithError106) {
    const std::string files[] = {
        CrLf({"32 12x4 2 FFFA"}),
        CrLf({"24 5 0 FFTV:", "0 0 zero TFT"}),
        CrLf({"24 5 0 FTTV:"}) + "\x01\x02\x03\xff\xfe binary\r\n",
        CrLf({"32 1 -- FFFA"}),
    };
    for (const std::string& bytes : files) {
        NewCatalog();
        CatalogIoError = false;
        Keys("x");  // dismisses the message
        ReadText(bytes);
        EXPECT_TRUE(CatalogIoError);
        EXPECT_NE(Row(23).find("IMPROPER NUMERIC FORMAT"), std::string::npos) << Row(23);
    }
}

TEST_F(CatalogFileTest, ReaderStopsWhenMemoryRunsLow) {
    std::string bytes;
    for (int i = 0; i < 10; ++i) bytes += "32 1 2 TTFF\r\ncomment\r\n";
    bytes += "32 1 2 FFFLAST\r\n";
    plat::SetMemAvail(kReadReserve + 3 * (plat::kNodeBytes + plat::kCommentBytes));
    Keys("x");
    ReadText(bytes);
    EXPECT_TRUE(App.LowMem);
    EXPECT_EQ(Dump(App.CatalogRoot), "F(32,1,2)\"comment\" F(32,1,2)\"comment\" F(32,1,2)\"comment\"");
    EXPECT_EQ(Row(23).substr(0, 80),
              std::string(20, ' ') + " NOT ENOUGH MEMORY TO READ THIS CATALOG " + std::string(20, ' '));
}

TEST_F(CatalogFileTest, DeepNestingReadsWritesAndDeletes) {
    constexpr int kDepth = 200'000;
    std::string bytes;
    bytes.reserve(kDepth * 22);
    for (int i = 0; i < kDepth - 1; ++i) bytes += (i % 2 ? "0        0 0 FFTD\r\n" : "0        0 0 TFTD\r\nc\r\n");
    bytes += "0        0 0 FFFLAST\r\n";
    ReadText(bytes);
    ASSERT_FALSE(CatalogIoError);
    int depth = 0;
    for (CatalogNode* n = App.CatalogRoot->Child(); n != nullptr; n = n->Child()) ++depth;
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(WriteText(), bytes);
    std::int64_t used = plat::HeapUsed();
    DeleteSubtree(App.CatalogRoot->Child());
    EXPECT_EQ(used - plat::HeapUsed(), kDepth * plat::kNodeBytes + kDepth / 2 * plat::kCommentBytes);
}

// Entry lines in the layout WriteLevel writes are parsed in place; every other layout
// goes field by field. A line read as the last one of a file without its line end
// always goes field by field, so both ways must agree on every line.
TEST_F(CatalogFileTest, EntryLinesReadAlikeWithAndWithoutTheirLineEnd) {
    struct Case {
        const char* line;
        bool bad;  // error 106
    };
    const Case cases[] = {
        {"32      512 4753 FFFTOOL.COM", false},
        {"-5 -1 -32768 FFFNEG", false},
        {"+32 +1 +2 FFFPLUS", false},
        {"$20 1 $10 FFFHEX", false},
        {"007 0000000000000001 0002 FFFZEROS", false},
        {"32 123456789012345 2 FFF15", false},
        {"32 1234567890123456789 2 FFF19", false},
        {"999999999999999999 1 2 FFFA", false},
        {"9999999999999999999 1 2 FFFA", true},
        {"32 1.5e3 2 FFFREAL", false},
        {"32 -0 2 FFFZERO", false},
        {"32 1 2 FFFABCDEFGHIJKLMNOP", false},
        {"32 1 2\tFFFTAB", false},
        {"\x01 32\t1\x02 2 FFF", false},
        {"32 1\x7f 2 FFFA", true},
        {"32 1 2 FF", false},
        {"32 1 2", false},
        {"32 1x 2 FFFA", true},
        {"32 1 2 FFF\xe4\xf6\xfc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string dumps[2];
        for (int withEnd = 0; withEnd < 2; ++withEnd) {
            NewCatalog();
            CatalogIoError = false;
            if (c.bad) Keys("x");
            ReadText(std::string(c.line) + (withEnd ? "\r\n" : ""));
            EXPECT_EQ(CatalogIoError, c.bad);
            dumps[withEnd] = Dump(App.CatalogRoot);
        }
        EXPECT_EQ(dumps[1], dumps[0]);
    }
}

}  // namespace
