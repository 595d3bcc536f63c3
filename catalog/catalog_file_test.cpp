/*
 * These tests feed catalog text to ReadCatalogText from memory and collect what WriteCatalogText
 * produces, so no disk file is involved. A typical test reads a text, compares the tree as a
 * one-line dump, and may write it back to compare the bytes. The result of the latest read stays
 * in read_ and is overwritten by the next one. Tests that read again after nodes were made call
 * NewCatalog first, so that the new nodes do not join the old tree. Later tests replace the source
 * or the sink to control block sizes and failures.
 */
#include <algorithm>
#include <string>

#include "catalog/catalog_reader.h"
#include "catalog/catalog_stream.h"
#include "catalog/catalog_test_fixture.h"
#include "catalog/catalog_writer.h"
#include "tests/support/session_test.h"

namespace {

// Expected trees are written as name(attribute,size,date), then the comment in quotes, then the
// children in braces, with a blank between siblings. V:(24,5,0){(0,0,0)"V:"{A.TXT(32,7,1)}} is a
// volume holding a nameless directory node whose comment is its path, with one file in it.
class CatalogFileTest : public CatalogFileFixture {
protected:
    // Reads the text into the catalog; read_ tells how it went.
    void ReadText(const std::string& bytes) {
        MemorySource in(bytes);
        read_ = ReadCatalogText(in, Catalog.Root, NoProgress());
    }
    // Writes the catalog and gives the bytes written.
    std::string WriteText() {
        StringSink out;
        // An ASSERT cannot be used in a function that returns a value, so after a failed write the
        // bytes written so far are still returned and compared.
        EXPECT_EQ(plat::dos::Number(WriteCatalogText(Catalog.Root, out, NoProgress()).code), 0);
        return out.bytes();
    }
    // Recurses once per level, so it suits only shallow trees; the deep nesting test follows the
    // child links in a loop instead.
    static void ExpectParentsLinked(const CatalogNode* parent) {
        for (const CatalogNode* c = parent->Child(); c != nullptr; c = c->Next()) {
            EXPECT_EQ(c->Parent(), parent);
            ExpectParentsLinked(c);
        }
    }
    ReadResult read_;
};

TEST_F(CatalogFileTest, ExampleReadsAndWritesBackByteForByte) {
    ReadText(kExampleCatalog);
    EXPECT_EQ(plat::dos::Number(read_.code), 0);
    EXPECT_EQ(Dump(Catalog.Root), kExampleTree);
    // The dump shows no parent links, so they are checked separately.
    ExpectParentsLinked(Catalog.Root);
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
    // The size is padded to eight characters: -1 gets six blanks besides the separator, while the
    // nine digits of 123456789 are written in full. Half is rounded away from zero, so 2.5 gives
    // 3. The date is written as a signed 16-bit number, which turns 0x8000 into -32768 and 0xFFFF
    // into -1.
    const Case cases[] = {
        {16, -1, 4753, "UTIL", "16       -1 4753 FFFUTIL"},
        {32, 123456789, 0, "BIG.DAT", "32 123456789 0 FFFBIG.DAT"},
        {32, 12345678, 0, "X", "32 12345678 0 FFFX"},
        {32, 1099511627776.0, 0, "HUGE", "32 1099511627776 0 FFFHUGE"},
        {32, 1e20, 0, "E20", "32 100000000000000000000 0 FFFE20"},
        {32, 2.5, 0, "HALF", "32        3 0 FFFHALF"},
        {255, 0, 0x8000, "NEG", "255        0 -32768 FFFNEG"},
        {0, 0, 0xFFFF, "", "0        0 -1 FFF"},
        {0, 0, 0x7FFF, "ABCDEFGHIJKL", "0        0 32767 FFFABCDEFGHIJKL"},
    };
    for (const Case& c : cases) {
        // The node is linked to nothing and has no comment, hence FFF on each expected line.
        CatalogNode n;
        n.Attr = c.attr;
        n.Size = c.size;
        n.Date = c.date;
        n.Name = c.name;
        EXPECT_EQ(EntryLine(n), c.line);
    }
}

TEST_F(CatalogFileTest, RoundTripKeepsEveryField) {
    CatalogNode* v = Add(Catalog.Root, "VOL:", 24, 0, 0);
    CatalogNode* d = Add(v, "", 0, 0, 0, "VOL:");
    Add(d, "EMPTY.TXT", 32, 0, 0xFFFF, "");  // an empty comment is still a comment
    Add(d, "NINE.BIN", 33, 999999999, 0x8001, "nine digits");
    Add(d, "SUB", 16, -1, 4753);
    // The name is split after \xAF because a hex escape takes in every hex digit that follows, and
    // the D and E of DELETED are hex digits.
    Add(d,
        "\xAF"
        "DELETED\xAE",
        0, 0, 0, std::string(80, 'c').c_str());
    Add(Catalog.Root, ":", 24, 1457664, 0, "no label yet");
    const std::string first = WriteText();
    // TTF promises a comment and a sibling. The comment is empty, so its line is just a CR LF;
    // without that line the reader would take the next entry for the comment.
    EXPECT_NE(first.find("32        0 -1 TTFEMPTY.TXT\r\n\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("0        0 0 TFT\r\nVOL:\r\n"), std::string::npos) << first;

    const std::string before = Dump(Catalog.Root);
    // The old tree has to go first, or the dump would show its nodes along with those just read.
    NewCatalog(Catalog, Defaults.CatFilename);
    ReadText(first);
    EXPECT_EQ(Dump(Catalog.Root), before);
    ASSERT_TRUE(Catalog.Root->Child()->Child()->Child()->HasComment());
    EXPECT_TRUE(Catalog.Root->Child()->Child()->Child()->Comment().empty());
    EXPECT_EQ(WriteText(), first);
}

TEST_F(CatalogFileTest, EmptyCatalogIsAnEmptyFile) {
    EXPECT_EQ(WriteText(), "");
    ReadText("");
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    // Blank lines are skipped in search of an entry, and finding none is not an error.
    ReadText("  \r\n\r\n   \n");
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_EQ(plat::dos::Number(read_.code), 0);
}

// Hand-edited files: what the reader makes of them.
TEST_F(CatalogFileTest, HandEditedFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string tree;
    };
    // What is odd is accepted here, not reported. An attribute of 280 is 256 + 24 and keeps 24.
    // Lower-case flags count as not set, so after tttA no sibling is expected and the line for B
    // stays unread. A CR alone ends a line, which makes note the comment of B. Flags that promise
    // more than the file holds simply leave the tree shorter.
    const Case cases[] = {
        {"name cut to 12", CrLf({"32 1 2 FFFABCDEFGHIJKLMNOP"}), "ABCDEFGHIJKL(32,1,2)"},
        {"comment cut to 80", CrLf({"32 1 2 TFFA", std::string(85, 'c'), "32 1 2 FFFB"}),
         "A(32,1,2)\"" + std::string(80, 'c') + "\""},
        {"LF alone ends a line", "24 5 0 FFTV:\n0 0 0 TFT\nV:\n32 7 1 FFFA.TXT\n",
         "V:(24,5,0){(0,0,0)\"V:\"{A.TXT(32,7,1)}}"},
        {"CR is never in a name or comment", "32 1 2 TTFA\r\r\n\r\n32 1 2 TFFB\rnote\r\n",
         "A(32,1,2)\"\" B(32,1,2)\"note\""},
        {"any white space between numbers", "  32\t\t 1   2 FFFA\r\n", "A(32,1,2)"},
        {"numbers on separate lines", "32\r\n1\r\n2 FFFA\r\n", "A(32,1,2)"},
        {"attribute keeps its low byte", CrLf({"280 1 2 FFFA"}), "A(24,1,2)"},
        {"any separator after the date", CrLf({"32 1 2\tFFFA"}), "A(32,1,2)"},
        {"only a capital T sets a flag", CrLf({"32 1 2 tttA", "32 1 2 FFFB"}), "A(32,1,2)"},
        {"truncated: the flags promise more", CrLf({"24 5 0 FTTV:", "0 0 0 FTF"}), "V:(24,5,0){(0,0,0)}"},
        {"^Z ends the text",
         "32 1 2 FTFA\r\n\x1a"
         "32 1 2 FFFB\r\n",
         "A(32,1,2)"},
        {"lines after the last volume are ignored", CrLf({"24 5 0 FFFV:", "32 1 2 FFFB"}), "V:(24,5,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCatalog(Catalog, Defaults.CatFilename);
        ReadText(c.bytes);
        EXPECT_EQ(plat::dos::Number(read_.code), 0);
        EXPECT_EQ(Dump(Catalog.Root), c.tree);
        ExpectParentsLinked(Catalog.Root);
    }
}

TEST_F(CatalogFileTest, MalformedNumbersStopWithError106) {
    struct Case {
        std::string bytes;
        std::int64_t line;
    };
    const Case cases[] = {
        {CrLf({"32 12x4 2 FFFA"}), 1},
        {CrLf({"24 5 0 FFTV:", "0 0 zero TFT"}), 2},
        {CrLf({"24 5 0 FTTV:"}) + "\x01\x02\x03\xff\xfe binary\r\n", 2},
        {CrLf({"32 1 -- FFFA"}), 1},
    };
    for (const Case& c : cases) {
        NewCatalog(Catalog, Defaults.CatFilename);
        ReadText(c.bytes);
        EXPECT_EQ(plat::dos::Number(read_.code), 106);
        EXPECT_EQ(read_.line, c.line);
        EXPECT_FALSE(read_.whole);
    }
}

TEST_F(CatalogFileTest, ReaderStopsWhenMemoryRunsLow) {
    std::string bytes;
    // The flags are TTF and the name is a single F: each entry has a comment and promises a
    // sibling, so only memory can stop the reader before LAST.
    for (int i = 0; i < 10; ++i) bytes += "32 1 2 TTFF\r\ncomment\r\n";
    bytes += "32 1 2 FFFLAST\r\n";
    // Room for the reserve and exactly three nodes with their comments, so the fourth entry is
    // where the reader must stop.
    plat::SetMemAvail(kReadReserve + 3 * (plat::kNodeBytes + plat::kCommentBytes));
    ReadText(bytes);
    EXPECT_TRUE(read_.lowMemory);
    EXPECT_FALSE(read_.whole);
    EXPECT_EQ(Dump(Catalog.Root), "F(32,1,2)\"comment\" F(32,1,2)\"comment\" F(32,1,2)\"comment\"");
}

TEST_F(CatalogFileTest, DeepNestingReadsWritesAndDeletes) {
    // Deep enough that a walk calling itself once per level would risk running out of stack, in
    // reading, writing and deleting alike.
    constexpr int kDepth = 200'000;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(kDepth) * 22);
    // Even levels have a comment and odd ones do not. The longer form is 22 bytes: 17 for the
    // entry, 2 for its line end and 3 for the comment line, which is the figure reserved above.
    // The layout is the writer's own, so the output can be compared byte for byte.
    for (int i = 0; i < kDepth - 1; ++i) bytes += (i % 2 ? "0        0 0 FFTD\r\n" : "0        0 0 TFTD\r\nc\r\n");
    bytes += "0        0 0 FFFLAST\r\n";
    ReadText(bytes);
    ASSERT_EQ(plat::dos::Number(read_.code), 0);
    int depth = 0;
    for (CatalogNode* n = Catalog.Root->Child(); n != nullptr; n = n->Child()) ++depth;
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(WriteText(), bytes);
    std::int64_t used = plat::HeapUsed();
    DeleteSubtree(Catalog.Root->Child());
    // Deleting the top node must give back the whole chain. Comments stand at the even levels from
    // 0 to 199,998, which makes 100,000, or half the depth.
    EXPECT_EQ(used - plat::HeapUsed(), kDepth * plat::kNodeBytes + kDepth / 2 * plat::kCommentBytes);
}

// Entry lines in the layout the writer gives them are parsed in place; every other layout
// goes field by field, and both must agree on every line, whichever line end it has.
TEST_F(CatalogFileTest, EntryLinesReadAlikeWithEitherLineEnd) {
    struct Case {
        std::string line;
        bool bad;  // error 106
    };
    // Eighteen nines fit a signed 64-bit attribute; nineteen exceed its limit of
    // 9223372036854775807 and give the error. As a size, nineteen digits are accepted, because
    // sizes are floating point. Control characters up to the blank separate numbers, but 0x7F does
    // not.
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
        {"32 1x 2 FFFA", true},
        {"32 1 2 FFF\xe4\xf6\xfc", false},
        {"  32 1 2 FFFLEADING", false},
        {"32 1 2 FFFA\x1a"
         "B",
         false},
        {"32 1 2\x1a FFFA", false},
        {"32 12345678 -32768 TTT", false},
        {"32 -123456789012345 2 FFF", false},
        {"32 1 2 FFF" + std::string(5000, 'N'), false},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that the entry with 5000 letters does not flood a failure
        // report.
        SCOPED_TRACE(c.line.substr(0, 40));
        std::string dumps[2];
        for (int crlf = 0; crlf < 2; ++crlf) {
            NewCatalog(Catalog, Defaults.CatFilename);
            ReadText(c.line + (crlf ? "\r\n" : "\n"));
            EXPECT_EQ(Failed(read_.code), c.bad);
            dumps[crlf] = Dump(Catalog.Root);
        }
        // The cases give no expected values: this only proves that both line ends lead to the same
        // tree, including whatever is left after an error.
        EXPECT_EQ(dumps[1], dumps[0]);
    }
}

// A size right-aligned in eight characters is read as one word; every other form of
// the field must read as the field reads would read it.
TEST_F(CatalogFileTest, SizeFieldsInEveryForm) {
    struct Case {
        const char* field;
        double size;
        bool bad;
    };
    // The bad fields hold characters close to digits or outside ASCII: the colon comes right after
    // 9, and 0x80 has its top bit set. A field of ten digits is wider than the usual eight, and a
    // tab may stand in for the padding.
    const Case cases[] = {
        {"       0", 0, false},
        {"       7", 7, false},
        {"12345678", 12345678, false},
        {" 1234567", 1234567, false},
        {"    0012", 12, false},
        {"      -1", -1, false},
        {"    +123", 123, false},
        {"     1.5", 1.5, false},
        {"1234567890", 1234567890, false},
        {"    12!4", 0, true},
        {"   \x80"
         "12",
         0, true},
        {"  :12345", 0, true},
        {"\t1234567", 1234567, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        NewCatalog(Catalog, Defaults.CatFilename);
        ReadText(std::string("32 ") + c.field + " 4753 FFFA\r\n");
        EXPECT_EQ(Failed(read_.code), c.bad);
        // A line with a bad number has no size to compare.
        if (c.bad) continue;
        ASSERT_NE(Catalog.Root->Child(), nullptr);
        EXPECT_EQ(Catalog.Root->Child()->Size, c.size);
    }
}

// What the reader counts as read whole: the tree complete and nothing left behind it.
TEST_F(CatalogFileTest, WholeOnlyWhenNothingIsLeftUnread) {
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
    };
    // Being whole is stricter than being free of errors. A last line without a line end may have
    // been cut, so it does not count as whole even when its flags promise nothing more. Blank
    // lines or a ^Z after the last line lose nothing, but an entry there that no flag announced
    // does.
    const Case cases[] = {
        {"empty", "", true},
        {"blank lines only", "  \r\n\r\n\n", true},
        {"as written", kExampleCatalog, true},
        {"blank lines after it", kExampleCatalog + "\r\n  \r\n", true},
        {"^Z at the very end", kExampleCatalog + "\x1a", true},
        {"LF only", "24 5 0 FFTV:\n0 0 0 TFT\nV:\n32 7 1 FFFA.TXT\n", true},
        {"no line end at the end", "24 5 0 FFFV:", false},
        {"a child promised, none there", CrLf({"24 5 0 FFTV:"}), false},
        {"a sibling promised, none there", CrLf({"24 5 0 FTFV:"}), false},
        {"truncated in a directory", CrLf({"24 5 0 FFTV:", "0 0 0 FTT", "32 1 2 FTFA"}), false},
        {"^Z inside", CrLf({"24 5 0 FTFV:"}) + "\x1a" + CrLf({"24 5 0 FFFW:"}), false},
        {"lines after the last volume", CrLf({"24 5 0 FFFV:", "32 1 2 FFFB"}), false},
        {"a bad number", CrLf({"24 5 0 FTFV:", "x"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCatalog(Catalog, Defaults.CatFilename);
        ReadText(c.bytes);
        EXPECT_EQ(read_.whole, c.whole);
    }
}

// A file cut inside its last line, or an entry line that ends before its flags, is cut
// short: a cut entry line makes no node, a cut comment line is dropped, and the file is
// not read whole. A ^Z after the last line end cuts nothing.
TEST_F(CatalogFileTest, LinesCutShort) {
    // The cases cut this text from its end. The last line is 15 bytes with its CR LF: 4 bytes less
    // leave it ending in FFFS, and 6 bytes less in FF. In either case SUB must vanish rather than
    // appear with half a name.
    const std::string whole = CrLf({"24 5 0 FFTV:", "0 0 0 TFT", "V:", "32 7 1 TTFA.TXT", "note", "32 8 1 FFFSUB"});
    struct Case {
        const char* what;
        std::string bytes;
        bool cut;
        std::string tree;
    };
    // The beginning shared by the trees below; each case adds the entries that survive and closes
    // both braces.
    const std::string v = "V:(24,5,0){(0,0,0)\"V:\"{";
    const Case cases[] = {
        {"whole", whole, false, v + "A.TXT(32,7,1)\"note\" SUB(32,8,1)}}"},
        {"whole, then ^Z", whole + "\x1a", false, v + "A.TXT(32,7,1)\"note\" SUB(32,8,1)}}"},
        {"no LF", whole.substr(0, whole.size() - 2), true, v + "A.TXT(32,7,1)\"note\"}}"},
        {"a CR alone", whole.substr(0, whole.size() - 1), true, v + "A.TXT(32,7,1)\"note\"}}"},
        {"inside the name", whole.substr(0, whole.size() - 4), true, v + "A.TXT(32,7,1)\"note\"}}"},
        {"inside the flags", whole.substr(0, whole.size() - 6), true, v + "A.TXT(32,7,1)\"note\"}}"},
        {"inside a number", whole.substr(0, whole.size() - 12), true, v + "A.TXT(32,7,1)\"note\"}}"},
        {"^Z inside the last line", whole.substr(0, whole.size() - 4) + "\x1a", true, v + "A.TXT(32,7,1)\"note\"}}"},
        {"inside a comment", whole.substr(0, whole.find("note") + 2), true, v + "A.TXT(32,7,1)}}"},
        {"an entry line without flags", CrLf({"32 1 2 FTFA", "32 1 3", "32 1 4 FFFC"}), true, "A(32,1,2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCatalog(Catalog, Defaults.CatFilename);
        ReadText(c.bytes);
        // A cut file is not an I/O error: the code stays 0, and only cutShort and whole tell the
        // caller.
        EXPECT_EQ(plat::dos::Number(read_.code), 0);
        EXPECT_EQ(read_.cutShort, c.cut);
        EXPECT_EQ(read_.whole, !c.cut);
        EXPECT_EQ(Dump(Catalog.Root), c.tree);
    }
}

// Names and comments from a damaged disk or archive may hold CR, LF or ^Z; written as
// they are, they would split their line or end the text, and the catalog would not
// read back.
TEST_F(CatalogFileTest, WriterNeverBreaksALineInsideANodeText) {
    CatalogNode* v = Add(Catalog.Root, "V\r:", 24, 0, 0, "vol\ncomment");
    CatalogNode* d = Add(v, "", 0, 0, 0,
                         "V:\\\x1a"
                         "DIR");
    Add(d, "A\r\nB.TXT", 32, 1, 2, "one\rtwo\x1athree");
    Add(d, "\x1a", 32, 3, 4);
    Add(Catalog.Root, "W:", 24, 0, 0);
    const std::string text = WriteText();
    // Each offending character becomes one underscore, so the CR LF in A\r\nB.TXT gives A__B.TXT.
    // A name that is nothing but ^Z still leaves a one-character name.
    EXPECT_EQ(text, CrLf({"24        0 0 TTTV_:", "vol_comment", "0        0 0 TFT", "V:\\_DIR",
                          "32        1 2 TTFA__B.TXT", "one_two_three", "32        3 4 FFF_", "24        0 0 FFFW:"}));
    NewCatalog(Catalog, Defaults.CatFilename);
    ReadText(text);
    EXPECT_TRUE(read_.whole);
    // The underscores are ordinary text by now, so a second round changes nothing.
    EXPECT_EQ(WriteText(), text);
    EXPECT_EQ(EntryLine(*Catalog.Root->Child()), "24        0 0 TTTV_:");
}

// A source that gives its bytes a few at a time, as a pipe may.
class ChunkedSource final : public CatalogByteSource {
public:
    // Keeps only a view, so the bytes must outlive the source.
    ChunkedSource(std::string_view bytes, std::size_t chunk) : rest_(bytes), chunk_(chunk) {}
    plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override {
        // The smallest of the buffer, the chunk and what is left. Once nothing is left this is 0
        // with an Ok result, which marks the end of the text.
        got = std::min({max, chunk_, rest_.size()});
        std::copy_n(rest_.data(), got, buf);
        rest_.remove_prefix(got);
        return plat::dos::Result::Ok;
    }

private:
    std::string_view rest_;
    std::size_t chunk_;
};

// More than one buffer's worth (a mebibyte) of lines of every kind: however the source
// hands the bytes over, and wherever a line or a CR LF falls on a buffer's edge, the
// tree is the same.
TEST_F(CatalogFileTest, TheTreeDoesNotDependOnHowTheBytesArrive) {
    std::string bytes;
    const int volumes = 30;
    for (int v = 0; v < volumes; ++v) {
        bytes += "24  1213952 0 FFTDISK" + std::to_string(v) + ":\r\n";
        bytes += v % 2 ? "0 0 0 TFT\nDISK:\n" : "0        0 0 TFT\rDISK:\r";  // LF or CR alone
        for (int e = 0; e < 1000; ++e) {
            bool last = e == 999;
            // Every seventh entry has a comment, and all but the last promise a sibling; a wrong
            // flag here would make the reader take an entry for a comment or stop early.
            std::string flags = std::string(e % 7 == 0 ? "T" : "F") + (last ? "F" : "T") + "F";
            // Varies the separators and lengths so that lines fall differently on a buffer's edge.
            // Every eleventh entry has its date on a new line, and the run of X gives names longer
            // than the 12 characters kept.
            bytes += (e % 5 == 0 ? "32\t" : "32 ") + std::to_string(e * 977) + (e % 11 == 0 ? "\r\n" : " ") + "4753 " +
                     flags + "NAME" + std::to_string(e) + std::string(static_cast<std::size_t>(e % 17), 'X') + "\r\n";
            // Lengths run from 0 to 96, so there are empty comments as well as some beyond the 80
            // characters kept.
            if (e % 7 == 0) bytes += std::string(static_cast<std::size_t>(e % 97), 'c') + "\r\n";
        }
        // Gives every volume but the last its sibling flag by turning FFT into FTT. The search
        // runs from the end, so it finds the volume line just added and not an earlier one.
        if (v + 1 < volumes) bytes.replace(bytes.rfind("FFTDISK"), 3, "FTT");
    }
    // Blank lines at the end must not keep the file from counting as whole.
    bytes += std::string(5000, '\n');
    ASSERT_GT(bytes.size(), std::size_t{1} << 20);

    ReadText(bytes);
    ASSERT_TRUE(read_.whole);
    const std::string tree = Dump(Catalog.Root);
    // A copy, because the loop below overwrites read_.
    const ReadResult all = read_;
    // Chunks of one byte put the CR and LF of each pair into separate reads. The other sizes are
    // odd, so their edges do not line up with a buffer whose size is a power of two.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4093}, std::size_t{65537}}) {
        SCOPED_TRACE(chunk);
        NewCatalog(Catalog, Defaults.CatFilename);
        ChunkedSource in(bytes, chunk);
        read_ = ReadCatalogText(in, Catalog.Root, NoProgress());
        EXPECT_TRUE(read_.whole);
        EXPECT_EQ(read_.line, all.line);
        EXPECT_EQ(read_.nodes, all.nodes);
        EXPECT_EQ(Dump(Catalog.Root), tree);
    }
}

// Disk errors on either side stop the work and come back as the result.
TEST_F(CatalogFileTest, ReadAndWriteErrorsComeBack) {
    // Hands over two complete lines, then fails on each later call. The second line promises a
    // sibling, so the reader has to ask again and meets the error.
    class FailingSource final : public CatalogByteSource {
    public:
        plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override {
            std::string_view text = "24 5 0 FTTV:\r\n0 0 0 FTF\r\n";
            got = calls_++ == 0 ? std::min(max, text.size()) : 0;
            std::copy_n(text.data(), got, buf);
            return got == 0 ? plat::dos::Result::ReadError : plat::dos::Result::Ok;
        }

    private:
        int calls_ = 0;
    } failing;
    read_ = ReadCatalogText(failing, Catalog.Root, NoProgress());
    EXPECT_EQ(plat::dos::Number(read_.code), 100);
    // The two nodes already read do not make the result usable after a disk error.
    EXPECT_FALSE(read_.Usable());

    // Accepts the first block and counts its line ends, then refuses every later one.
    class FullSink final : public CatalogByteSink {
    public:
        plat::dos::Result Write(std::string_view bytes) override {
            ++writes;
            if (writes > 1) return plat::dos::Result::WriteError;
            lines = std::count(bytes.begin(), bytes.end(), '\n');
            return plat::dos::Result::Ok;
        }
        int writes = 0;
        std::int64_t lines = 0;
    } full;
    NewCatalog(Catalog, Defaults.CatFilename);
    CatalogNode* dir = Add(Add(Catalog.Root, "V:", 24, 0, 0), "", 0, 0, 0, "V:");
    // Each line is 26 bytes with its CR LF, so 60,000 of them make about 1.56 million bytes,
    // enough for the writer to need a second write.
    for (int i = 0; i < 60000; ++i) InsertChild(MakeNode("FILE", 32, i, 4753), dir);
    WriteResult w = WriteCatalogText(Catalog.Root, full, NoProgress());
    EXPECT_EQ(plat::dos::Number(w.code), 101);
    // Only lines the sink accepted are counted, not those in the block that failed.
    EXPECT_EQ(w.lines, full.lines);
    EXPECT_EQ(full.writes, 2) << "nothing more after the failed write";
}

}  // namespace
