/*
 * Prints small catalogs through the listing code and compares the bytes that reach the host file
 * with expected listings. Most tests change the layout in Defaults, which the print state works on
 * too, then list a few nodes and look at the file; some call the header, width and date helpers
 * directly. The later tests swap in a console that scripts keys, so that Esc or the answer to an
 * error message comes at a known poll. The disk-full tests also lower a limit of the whole
 * process, and an object's lifetime bounds that change.
 */
#include "print/print.h"

#include "print/listing_sink.h"
#include "print/print_fixture.h"
#include "tests/support/session_test.h"

#include <signal.h>
#include <sys/resource.h>

#include <vector>

namespace {

class ListingTest : public PrintTest {};

TEST_F(ListingTest, BuiltInLayoutMatchesTheWorkedExample) {
    EXPECT_EQ(ListToFile(List({readme_, game_, sub_})), Expected("builtin.lst"));
    EXPECT_FALSE(PrintState.ListingToFile);
    EXPECT_EQ(Text(26, 24, 29), "press <ESC> to abort printing") << "no printer check clears it";
}

// The first entry of a page chooses its titles, so a volume there gives "Volume" and "Free Space".
// The size field is cut to 10 columns at most, which the 8-column number and two blanks fill, so
// the words "bytes of Free Space" behind it never print.
TEST_F(ListingTest, VolumeListPrintsFreeSpace) {
    EXPECT_EQ(ListToFile(List({disk1_, work_})), Expected("volumes.lst"));
}

TEST_F(ListingTest, LongCommentsContinueOnLinesOfTheFieldWidth) {
    Layout(4, '*', 40, 30);
    EXPECT_EQ(ListToFile(List({aTxt_, bTxt_, cTxt_})), Expected("comments.lst"));
}

// The header sets the line count to 4 and a new page starts only once the count is above 60, so 57
// entries fit: 4 + 57 = 61 lines. The 120 entries take three pages of 57, 57 and 6.
TEST_F(ListingTest, SixtyLinesPerPageGivesPagesOfSixtyOneLines) {
    CatalogNode* dir = Node(work_, "", 0, 0, 0, "WORK:\\MANY");
    std::vector<CatalogNode*> nodes;
    for (int i = 1; i <= 120; ++i) {
        char name[13];
        std::snprintf(name, sizeof name, "F%03d.TXT", i);
        nodes.push_back(Node(dir, name, 0x20, i, PackDate(1989, 8, 12)));
    }
    EXPECT_EQ(ListToFile(List(nodes)), Expected("lines60.lst"));
}

// After the header the count is 4, which is not above 4, so one entry still prints. Continuation
// lines are written without a page check, so a long comment stays on its entry's page.
TEST_F(ListingTest, FourLinesPerPageHoldsOneEntryAndItsContinuation) {
    LinesPerPage(4);
    EXPECT_EQ(ListToFile(List({readme_, aTxt_, game_})), Expected("lines4.lst"));
}

TEST_F(ListingTest, NoFieldSelectedGivesEmptyLines) {
    for (int k = 1; k <= 6; ++k) Defaults.PrintSet[static_cast<std::size_t>(k - 1)].Selected = ' ';
    EXPECT_EQ(ListToFile(List({readme_, game_})), Expected("nofields.lst"));
}

// Fields are laid in order 1 to 6 and their padding blanks overwrite too. Size takes columns 8 to
// 16 and so covers the last five of the name; Path from column 22 leaves Volume only columns 20
// and 21.
TEST_F(ListingTest, OverlappingFieldsLetTheLaterFieldStand) {
    Layout(1, '*', 1, 12);
    Layout(2, '*', 8, 9);
    Layout(3, ' ', 30, 9);
    Layout(4, ' ', 40, 40);
    Layout(5, '*', 20, 6);
    Layout(6, '*', 22, 20);
    EXPECT_EQ(ListToFile(List({readme_, game_})), Expected("overlap.lst"));
}

// A header is written only when an entry needs a page, so an empty list gives no header, and the
// old contents must go.
TEST_F(ListingTest, EmptyListCreatesAnEmptyFile) {
    tmp_.File("OUT.LST", "old listing");
    EXPECT_EQ(ListToFile(List({})), Expected("empty.lst"));
}

// WriteListing takes the line width before any field is cut: 30 + 20 = 50. The first header and
// both entry lines keep 50, while the second header measures again after the cut to 12 and is 42
// wide.
TEST_F(ListingTest, WidthsAreCutForGoodAndLaterHeadersUseThem) {
    Layout(1, '*', 30, 20);
    Layout(2, '*', 1, 12);
    Layout(3, '*', 12, 11);
    Layout(4, ' ', 40, 90);
    LinesPerPage(4);
    EXPECT_EQ(ListToFile(List({readme_, game_})), Expected("clamp.lst"));
    EXPECT_EQ(Defaults.PrintSet[RowFilename].Width, 12);
    EXPECT_EQ(Defaults.PrintSet[RowSize].Width, 10);
    EXPECT_EQ(Defaults.PrintSet[RowDate].Width, 10);
    EXPECT_EQ(Defaults.PrintSet[RowComments].Width, 90) << "an unselected field is not laid out";
}

// Date starts at column 0 and loses its first character, a padding blank. Size would end at column
// 258, but the line stops at 255, so six of its nine characters remain.
TEST_F(ListingTest, ColumnsOutsideOneTo255AreDropped) {
    for (int k = 1; k <= 6; ++k) Defaults.PrintSet[static_cast<std::size_t>(k - 1)].Selected = ' ';
    Layout(3, '*', 0, 9);
    Layout(2, '*', 250, 9);
    EXPECT_EQ(ListToFile(List({readme_})), Expected("stray.lst"));
}

// Names, comments and paths with control bytes (a hand-edited catalog, a damaged
// disk) must not reach a printer as commands or a terminal as escapes: each is "_";
// other CP437 bytes stay as they are, and only the set-up string is sent raw.
TEST_F(ListingTest, ControlBytesInNamesAndCommentsBecomeUnderscores) {
    PrintState.CatalogName = "CAT\x1b.CAT";
    // The literal is split because a hex escape takes in every hex digit after it: \x01B would be
    // the single byte 1Bh.
    CatalogNode* dir = Node(work_, "", 0, 0, 0,
                            "WORK:\\S\x01"
                            "B");
    std::string comment = "esc\x1b]0;title\x07 and del\x7f caf\x82";
    // Padding to 40 characters fills the comments field, so "more" falls on a continuation line,
    // which is made printable separately from the entry line.
    comment += std::string(40 - comment.size(), '.') + "more\x1b[31m";
    CatalogNode* e = Node(dir, "A\x1b[2J\x07.TX", 0x20, 1, PackDate(1989, 8, 12), comment.c_str());
    Layout(5, '*', 82, 14);
    Layout(6, '*', 100, 20);
    plat::SetPrinterTarget(tmp_ / "lpt1.prn");
    PrintState.PrinterSetup =
        "\x1b"
        "E";
    for (bool toFile : {true, false}) {
        PrintState.ListingToFile = toFile;
        PrintListing(Defaults.Colors, PrintState, List({e}));
        std::string out = HostFileText(tmp_ / (toFile ? "OUT.LST" : "lpt1.prn"));
        if (!toFile) {
            ASSERT_EQ(out.substr(0, 2),
                      "\x1b"
                      "E")
                << "the set-up string goes first, raw";
            out.erase(0, 2);
        }
        for (char c : out) {
            // Where char is signed, the byte 82h would be negative and fail the test against 32.
            auto b = static_cast<unsigned char>(c);
            EXPECT_TRUE((b >= 32 && b != 127) || c == '\r' || c == '\n' || c == '\f') << int(b) << " toFile " << toFile;
        }
        // "WORK " with a blank can only come from the volume field, as the path has a colon there.
        for (const char* text :
             {"CAT_.CAT", "A_[2J_.TX", "esc_]0;title_ and del_ caf\x82", "more_[31m", "WORK ", "WORK:\\S_B"})
            EXPECT_NE(out.find(text), std::string::npos) << text << " toFile " << toFile;
    }
}

TEST(ClampFieldWidth, CutsEachFieldToItsMaximum) {
    struct Case {
        int k, stored, after;
    } cases[] = {{1, 13, 13}, {1, 14, 14}, {1, 15, 12}, {2, 10, 10}, {2, 11, 10}, {3, 11, 10}, {4, 80, 80},
                 {4, 81, 80}, {5, 15, 14}, {6, 65, 65}, {6, 66, 65}, {0, 99, 99}, {7, 99, 99}};
    DefaultsRecord settings;
    PrintStateRecord printing;
    // The layout points into settings, and each case assigns to that same object, so the pointer
    // stays valid.
    printing.Layout = &settings.PrintSet;
    for (const Case& c : cases) {
        settings = BuiltInDefaults();
        std::size_t row = static_cast<std::size_t>(c.k >= 1 && c.k <= 7 ? c.k - 1 : 0);
        settings.PrintSet[row].Width = static_cast<std::int16_t>(c.stored);
        ClampFieldWidth(printing, c.k);
        EXPECT_EQ(settings.PrintSet[row].Width, c.after) << "field " << c.k << " width " << c.stored;
    }
}

TEST(DateText, KeepsEightCharactersFromTheYear2000On) {
    EXPECT_EQ(DateText(PackDate(1989, 8, 12)), " 8-12-89");
    EXPECT_EQ(DateText(PackDate(2000, 1, 1)), " 1- 1-00");
    EXPECT_EQ(DateText(PackDate(2009, 10, 5)), "10- 5-09");
    // The year field holds 127, the most seven bits can: (80 + 127) % 100 = 7.
    EXPECT_EQ(DateText(PackDate(2107, 12, 31)), "12-31-07");
    EXPECT_EQ(DateText(0), " 0- 0-80");
}

TEST_F(ListingTest, PageNumbersOfThreeDigitsPrintWhole) {
    Defaults.PrintSet[RowFilename].Width = 12;
    plat::dos::TextFile file;
    ASSERT_EQ(plat::dos::Number(file.Create("L:\\HEAD.LST")), 0);
    ListingFileSink sink(Defaults.Colors, file);
    EXPECT_TRUE(PrintPageHeader(PrintState, sink, 123, readme_));
    Layout(4, ' ', 40, 40);  // line width 39
    EXPECT_TRUE(PrintPageHeader(PrintState, sink, 7, readme_));
    Layout(1, ' ', 5, 12);
    Layout(2, ' ', 20, 9);
    Layout(3, '*', 1, 4);  // line width 5: "Page 7" loses its first character
    EXPECT_TRUE(PrintPageHeader(PrintState, sink, 7, readme_));
    // The headers are far below the 64 KiB buffer, so they reach the host file only at this close.
    ASSERT_EQ(plat::dos::Number(file.Close()), 0);
    std::string text = HostFileText(tmp_ / "HEAD.LST");
    std::string line1 = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(line1.size(), 80u);
    EXPECT_EQ(line1.substr(72), "Page 123");
    // "Page 7" starts at column 39 - 6 + 1 = 34 and overwrites the start of "DATE", so the
    // expected text does not depend on today's date.
    EXPECT_NE(text.find("\r\nCATALOG LIST of CATALOG.CAT      Page 7\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nage 7\r\n"), std::string::npos);
}

TEST_F(ListingTest, FileThatCannotBeCreatedShowsTheDosError) {
    PrintState.ListingFileName = "L:\\MY .LST";
    PrintState.ListingToFile = true;
    Typed(" ");
    PrintListing(Defaults.Colors, PrintState, List({readme_}));
    EXPECT_NE(Row(23).find("PATH NOT FOUND"), std::string::npos);
    EXPECT_FALSE(PrintState.ListingToFile);
}

TEST_F(ListingTest, EscStopsTheListingAndKeepsWhatWasWritten) {
    auto console = std::make_unique<PollingConsole>();
    // The reference is taken before ownership moves to SetConsole, because the test still has to
    // script keys afterwards.
    PollingConsole& keys = *console;
    plat::SetConsole(std::move(console));
    // Header line 1, line 2, the titles, 80 dashes and the end of line 4 are 84
    // writes; Esc comes with the first entry line.
    keys.ArriveAfterPolls(84, plat::kEsc);
    std::string text = ListToFile(List({readme_, game_, sub_}));
    std::string full = Expected("builtin.lst");
    std::size_t secondEntry = full.find("    GAME.EXE");
    EXPECT_EQ(text, full.substr(0, secondEntry)) << "the first entry line is written, then Esc is noticed";
    EXPECT_FALSE(PrintState.ListingToFile);
}

}  // namespace

namespace {

// A disk that takes no more bytes: host writes past the limit fail as a full disk does.
class FullDisk {
public:
    FullDisk() {
        struct sigaction ignore {};
        // Going over the file size limit raises SIGXFSZ, which ends the process by default; when
        // it is ignored, the write fails with an error instead. It must be ignored before the
        // limit drops, and the destructor undoes the two in reverse order.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &oldAction_);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        // Only the soft limit is lowered, so the destructor may raise it again without privileges.
        // Creating a file still works, as that writes no bytes.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    struct sigaction oldAction_ {};
};

// A write that the listing file rejects is reported once, with the DOS text, and
// stops the listing; the close after it reports nothing more.
TEST_F(ListingTest, FailedWriteIsReportedOnceAndStopsTheListing) {
    // Each line written looks for Esc once.
    class CountingConsole final : public PollingConsole {
    public:
        bool KeyWaiting() override {
            ++polls;
            return PollingConsole::KeyWaiting();
        }
        int polls = 0;
    };
    auto console = std::make_unique<CountingConsole>();
    CountingConsole& keys = *console;
    plat::SetConsole(std::move(console));
    // The file's buffer first goes to the disk after 64 KiB, well before the last entry.
    std::vector<CatalogNode*> nodes(3000, readme_);
    nodes.push_back(game_);
    FullDisk full;
    int shown = 0;
    // Queued ahead of the blank that answers the message, so the check sees row 23 while the
    // message still stands.
    keys.PushCheck([&] {
        EXPECT_NE(Row(23).find("DISK WRITE ERROR - DISK FULL ?"), std::string::npos) << Row(23);
        ++shown;
    });
    keys.PushTyped(" ");
    std::string text = ListToFile(List(nodes));
    // A failed flush empties the text file's buffer as well, so the close has nothing left to
    // write and cannot fail a second time.
    EXPECT_EQ(shown, 1);
    // A complete listing would poll at least once for each of its 3001 entries; the buffer fills
    // after about 800 lines of 82 bytes.
    EXPECT_LT(keys.polls, 3000) << "the listing goes on after the failed write";
    EXPECT_EQ(keys.Remaining(), 0u);
    EXPECT_EQ(text.find("GAME.EXE"), std::string::npos);
    EXPECT_FALSE(PrintState.ListingToFile);
}

// The text file is buffered, so a full disk may show only when it is closed: that
// failure is reported too, not taken for success.
TEST_F(ListingTest, FailureAtTheCloseIsReported) {
    auto console = std::make_unique<PollingConsole>();
    PollingConsole& keys = *console;
    plat::SetConsole(std::move(console));
    FullDisk full;  // the small listing stays in the buffer until the close
    int shown = 0;
    keys.PushCheck([&] {
        EXPECT_NE(Row(23).find("DISK WRITE ERROR - DISK FULL ?"), std::string::npos) << Row(23);
        ++shown;
    });
    keys.PushTyped(" ");
    ListToFile(List({readme_, game_, sub_}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(keys.Remaining(), 0u);
}

}  // namespace
