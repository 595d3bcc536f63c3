/*
 * Checks the streaming row reader against the tree reader, its matching of companion lines and its
 * reaction to a signal. Catalogs are built in memory as text lines, so a test can cut or respace
 * them byte by byte. Rows are compared as formatted text or copied names, since the views in a row
 * do not outlive the visit.
 */
#include "app/catalog_rows.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "catalog/catalog_reader.h"
#include "catalog/catalog_test_fixture.h"
#include "catalog/companion_file.h"
#include "platform/base/cp437.h"
#include "platform/terminal/signals.h"

namespace {

// Produces the same export rows in two ways, Streamed through ReadCatalogRows and FromTree by
// walking the nodes. FromTree builds volume and directory rows by hand, so a change to how
// ReadCatalogRows fills those has to be repeated there.
class CatalogRowsTest : public CatalogFileFixture {
protected:
    // The export rows (TSV with the kind) of the file read as a stream.
    std::vector<std::string> Streamed(const std::string& bytes, RowsRead& read) {
        MemorySource in(bytes);
        const RowFormat format(CliFormat::Tsv, RowLayout::Nodes);
        std::vector<std::string> rows;
        RowVisitor visitor;
        visitor.containers = true;
        visitor.longNames = true;
        visitor.visit = [&](const RowText& row) {
            // Formatted at once, because the row's texts change with the next lines.
            rows.push_back(format.Row(row));
            return true;
        };
        read = ReadCatalogRows(in, visitor);
        return rows;
    }
    // The same rows made from the tree the tree reader builds.
    std::vector<std::string> FromTree(const std::string& bytes, ReadResult& read) {
        // Starts from an empty catalog, so that no nodes of the previous case remain in the tree.
        NewCatalog(Catalog, Defaults.CatFilename);
        MemorySource in(bytes);
        read = ReadCatalogText(in, Catalog.Root, NoProgress());
        const RowFormat format(CliFormat::Tsv, RowLayout::Nodes);
        std::vector<std::string> rows;
        for (const CatalogNode* v = Catalog.Root->Child(); v != nullptr; v = v->Next()) {
            RowText vr;
            vr.kind = NodeKind::Volume;
            vr.volume = vr.name = Label(*v);
            vr.size = v->Size;
            vr.date = v->Date;
            vr.attr = v->Attr;
            vr.comment = v->Comment();
            const std::string volumeLong = plat::Cp437ToUtf8(vr.volume);
            vr.longName = vr.longPath = volumeLong;
            rows.push_back(format.Row(vr));
            for (const CatalogNode* d = v->Child(); d != nullptr; d = d->Next()) {
                RowText dr;
                dr.volume = Label(*v);
                dr.directory = CommentText(d);
                dr.kind = IsArchivePath(dr.directory) ? NodeKind::Archive : NodeKind::Directory;
                const std::string dirLong = plat::Cp437ToUtf8(dr.directory);
                dr.longPath = dirLong;
                // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so "V:" is kept
                // whole, as in the streamed row.
                dr.longName = std::string_view(dirLong).substr(dirLong.rfind('\\') + 1);
                rows.push_back(format.Row(dr));
                for (const CatalogNode* e = d->Child(); e != nullptr; e = e->Next()) {
                    // Declared inside the loop so that it outlives the row, which is formatted in
                    // the same statement.
                    LongRowTexts longs;
                    rows.push_back(format.Row(EntryRow(*v, *d, *e, longs)));
                }
            }
        }
        return rows;
    }
};

// The stream and the tree apply one line rule: the same rows, the same verdict, for
// whole files, deeper nesting, archives and every way a file may be cut short.
TEST_F(CatalogRowsTest, StreamGivesTheTreesRows) {
    // The three letters after the numbers say whether a comment line follows, whether a sibling
    // follows and whether children follow. A.TXT has all three, so DEEP is its child and SUB its
    // sibling.
    const std::string whole = CrLf({"24  1213952 4753 TTTV:", "vol note", "0 0 0 TTT", "V:", "32 7 4753 TTTA.TXT",
                                    "note, \"quoted\"", "32 1 1 FFFDEEP", "32 -1 0 FFFSUB", "0 0 0 TFT", "V:\\ARC.ZIP",
                                    "32 9 0 FFFM\\N.C", "24 5 0 FFTW:", "0 0 0 TFT", "W:", "32 8 1 FFFLAST"});
    std::vector<std::string> cases;
    // Takes every prefix from the empty file to the whole one, so cuts fall inside numbers, flags,
    // names, comments and line ends.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) cases.push_back(whole.substr(0, cut));
    cases.push_back(whole + "\x1a");
    // W: has no sibling flag, so the tree has already ended and this volume line is surplus text.
    cases.push_back(whole + "24 5 0 FFFMORE:\r\n");
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes.substr(bytes.size() > 30 ? bytes.size() - 30 : 0)));
        RowsRead streamed;
        ReadResult tree;
        std::vector<std::string> rows = Streamed(bytes, streamed);
        EXPECT_EQ(rows, FromTree(bytes, tree));
        EXPECT_EQ(streamed.code, tree.code);
        EXPECT_EQ(streamed.cutShort, tree.cutShort);
        EXPECT_EQ(streamed.whole, tree.whole);
    }
    RowsRead read;
    // Two volumes, three directory or archive nodes and four entries (A.TXT, SUB, M\N.C, LAST)
    // make 9; DEEP lies below an entry and gives no row.
    EXPECT_EQ(Streamed(whole, read).size(), 9u);
    EXPECT_TRUE(read.whole);
}

// A companion line fits its entry whether the catalog holds the line as the writer
// gives it or with the same values spaced otherwise (another program rewrote it); an
// entry whose values changed is where the companion stops.
TEST_F(CatalogRowsTest, CompanionLinesFitTheEntrysValuesNotItsSpacing) {
    const std::string written = "32      997 23958 FFFA.TXT";
    // The entry is node 3, after the volume line and the directory node. Its parent key is "V:",
    // the comment of the nameless directory.
    const std::string companionBytes = companion::HeaderLine({}) + "3\t" + [&] {
        // Eight hexadecimal digits and the closing null.
        char check[9];
        std::snprintf(check, sizeof check, "%08x", companion::NodeCheck("V:", written, std::nullopt));
        return std::string(check);
    }() + "\tname=A long name.txt\n";
    struct Case {
        std::string entry;
        std::string_view longName;
        std::int64_t differsFrom;
    } cases[] = {{written, "A long name.txt", 0},
                 {"32 997 23958 FFFA.TXT", "A long name.txt", 0},
                 {"32      998 23958 FFFA.TXT", "A.TXT", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string catalog = CrLf({"24 5 0 FFTV:", "0 0 0 TFT", "V:", c.entry});
        // Reading uses up both sources, so each case gets new ones and a new companion reader.
        MemorySource in(catalog), lines(companionBytes);
        companion::Reader reader(lines);
        std::vector<std::string> names;
        RowVisitor visitor;
        visitor.longNames = true;
        visitor.visit = [&](const RowText& row) {
            names.emplace_back(row.longName);
            return true;
        };
        RowsRead read = ReadCatalogRows(in, visitor, &reader);
        EXPECT_EQ(names, std::vector<std::string>{std::string(c.longName)});
        EXPECT_EQ(read.companionDiffersFrom, c.differsFrom);
    }
}

// A signal stops the stream at the next row.
TEST_F(CatalogRowsTest, StopRequestEndsTheRows) {
    const std::string bytes = CrLf({"24 5 0 FFTV:", "0 0 0 TFT", "V:", "32 1 1 FTFA", "32 1 1 FFFB"});
    MemorySource in(bytes);
    int rows = 0;
    RowVisitor visitor;
    visitor.visit = [&](const RowText&) {
        // The visitor still returns true, so it is the recorded signal, not a cancel, that ends
        // the read before FFFB's line.
        if (++rows == 1) plat::RecordSignal(SIGTERM);
        return true;
    };
    RowsRead read = ReadCatalogRows(in, visitor);
    // The handler that does nothing has to be in place before the signal is served, and is taken
    // out again afterwards.
    plat::SetSignalExit([](int) {});  // served, so that no other test sees it
    plat::ServePendingSignal();
    plat::SetSignalExit({});
    EXPECT_TRUE(read.stopped);
    EXPECT_FALSE(read.whole);
    EXPECT_EQ(rows, 1);
}

}  // namespace
