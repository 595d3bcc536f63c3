/*
 * Drives the Print Catalog box from typed keys to the bytes that reach the printer or the listing
 * file, and tests the translation of set-up strings and file names on its own. Keys and screen
 * checks are queued first, in the order the program will meet them; Run then opens the box and
 * works through the queue. Temporary files stand for the printer and drive L:, and their contents
 * are compared with expected listings. State in PrintState carries over from one Run to the next
 * within a test, which several tests rely on.
 */
#include "print/print.h"
#include "print_box/print_box.h"

#include "print/print_fixture.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"

namespace {

class PrintCommandTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("L:\\")), 0);
        list_ = List({readme_, game_, sub_});
    }
    // Opens the box at column 40, row 15, which the cell numbers in the tests are counted from.
    // The keys must be queued before, up to one that ends the box.
    void Run() {
        printed_ = PrintCommand(kBuiltInColors, PrintState, list_, 40, 15, Catalog.Name.view(), Defaults.PrintSet);
    }
    bool printed_ = false;
    bool BoxCleared() {
        for (int y = 15; y <= 21; ++y)
            if (Text(40, y, 31) != std::string(31, ' ')) return false;
        return (AttrAt(40, 15) >> 4) == Color(kBuiltInColors, ScreenBackground);
    }
    EntryList list_;
};

TEST_F(PrintCommandTest, BoxTextsStandAtTheirCells) {
    Check([&] {
        EXPECT_EQ(Text(1, 24, 54), "Printer Set Up String      (enter \"*\" to change ... ) ");
        EXPECT_EQ(Text(65, 24, 14), "<ESC> to abort");
        EXPECT_EQ(Text(1, 23, 7), "<NONE> ");
        const char* box[] = {"┌─────── Print Catalog ───────┐", "│ <Y>es - to printer          │",
                             "│ <N>o  - abort printing      │", "│ <D>isk- to ASCII disk file  │",
                             "│                             │", "│ CAUTION! Is printer ready?  │",
                             "└─────────────────────────────┘"};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(40, 15 + i, 31), BoxText(box[i])) << "box row " << i;
        EXPECT_EQ(AttrAt(40, 15), Attr(1, 10));
        EXPECT_EQ(AttrAt(52, 20), Attr(1, 10));
        // 0x9C is the blink bit 0x80, background 1 as 0x10 and colour 12 for light red; columns 42
        // and 49 are the first and last character.
        EXPECT_EQ(AttrAt(42, 20), 0x9C) << "CAUTION! blinks light red on the window background";
        EXPECT_EQ(AttrAt(49, 20), 0x9C);
    });
    Typed(plat::kEsc);
    Run();
    EXPECT_TRUE(BoxCleared());
    EXPECT_FALSE(printed_);
}

TEST_F(PrintCommandTest, OtherKeysDoNothingAndNEndsIt) {
    // Keys up to Enter are passed over, and an empty queue at the end shows that they were read
    // and not left waiting.
    Typed("xq1" + plat::ExtKey(plat::scan::Up) + plat::kEnter + "n");
    Run();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_FALSE(printed_);
    EXPECT_TRUE(BoxCleared());
    EXPECT_EQ(HostFileText(tmp_ / "CATALOG.LST"), "");
}

TEST_F(PrintCommandTest, YesPrintsToThePrinter) {
    plat::SetPrinterTarget(tmp_ / "lpt1.prn");
    Typed("y");
    Run();
    // The form feed is sent by PrintToPrinter after the last page; a listing file ends without it.
    EXPECT_EQ(HostFileText(tmp_ / "lpt1.prn"), Expected("builtin.lst") + "\f");
    EXPECT_TRUE(BoxCleared());
}

TEST_F(PrintCommandTest, DiskAsksForTheFileNameAndWritesIt) {
    Typed("d");
    Check([&] {
        EXPECT_EQ(Text(41, 19, 29), "    file ->                  ");
        EXPECT_EQ(Text(41, 20, 29), "     <ENTER> = CATALOG.LST   ");
        EXPECT_EQ(AttrAt(41, 19), Attr(1, 10));
    });
    Typed("list" + plat::kEnter);
    Run();
    EXPECT_EQ(PrintState.ListingFileName, "LIST.LST");
    EXPECT_EQ(HostFileText(tmp_ / "LIST.LST"), Expected("builtin.lst"));
    EXPECT_FALSE(PrintState.ListingToFile);
    EXPECT_TRUE(BoxCleared());
}

TEST_F(PrintCommandTest, EnterAtTheFilePromptUsesTheCatalogName) {
    // Run passes this name on, so it replaces the one SetUp put in the print record; path and
    // extension are dropped from it.
    Catalog.Name = "C:\\CATS\\DISKS.CAT";
    Typed("D" + plat::kEnter);
    Run();
    EXPECT_EQ(PrintState.ListingFileName, "DISKS.LST");
    EXPECT_FALSE(HostFileText(tmp_ / "DISKS.LST").empty());
}

// The proposed name is Dexlo's own: a link planted there is replaced, its target kept.
// A name the user typed is followed through a link, as any file the user names.
TEST_F(PrintCommandTest, TheProposedNameReplacesAPlantedLink) {
    std::filesystem::create_directory(tmp_ / "victim");
    std::ofstream(tmp_ / "victim/PASSWD") << "keep";
    std::ofstream(tmp_ / "victim/MINE") << "old";
    std::filesystem::create_symlink(tmp_ / "victim/PASSWD", tmp_ / "CATALOG.LST");
    std::filesystem::create_symlink(tmp_ / "victim/MINE", tmp_ / "MINE.LST");
    Typed("D" + plat::kEnter);
    Run();
    EXPECT_EQ(HostFileText(tmp_ / "victim/PASSWD"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(tmp_ / "CATALOG.LST"));
    EXPECT_EQ(HostFileText(tmp_ / "CATALOG.LST"), Expected("builtin.lst"));
    // A typed name leaves ListingNameProposed false, so the file is opened with Create and not
    // CreateOwn.
    Typed("dmine" + plat::kEnter);
    Run();
    EXPECT_TRUE(std::filesystem::is_symlink(tmp_ / "MINE.LST"));
    EXPECT_EQ(HostFileText(tmp_ / "victim/MINE"), Expected("builtin.lst"));
}

TEST_F(PrintCommandTest, EscAtTheFilePromptPrintsNothing) {
    // The "re" typed before Esc is dropped: the name goes back to the proposed one, and neither
    // file is written.
    Typed("dre" + plat::kEsc);
    Run();
    EXPECT_FALSE(printed_);
    EXPECT_FALSE(PrintState.ListingToFile);
    EXPECT_EQ(PrintState.ListingFileName, "CATALOG.LST");
    EXPECT_EQ(HostFileText(tmp_ / "RE.LST"), "");
    EXPECT_EQ(HostFileText(tmp_ / "CATALOG.LST"), "");
}

TEST_F(PrintCommandTest, NameDosCannotCreateShowsTheErrorUnderThePrintingText) {
    Typed("dmy file" + plat::kEnter);
    Check([&] {
        EXPECT_EQ(Text(41, 19, 26), "        Printing...       ");
        EXPECT_EQ(AttrAt(49, 19), Attr(1, 10) | 0x80);
        EXPECT_EQ(Text(41, 20, 26), "        MY .LST           ");
        EXPECT_EQ(AttrAt(49, 20), Attr(1, 10));
        EXPECT_NE(Row(23).find("PATH NOT FOUND"), std::string::npos);
    });
    Typed(" ");
    Run();
    EXPECT_EQ(PrintState.ListingFileName, "MY .LST");
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(PrintCommandTest, SetUpStringIsEnteredShownAndNotPrinted) {
    plat::SetPrinterTarget(tmp_ / "lpt1.prn");
    Typed("*");
    Check([&] { EXPECT_EQ(Text(1, 23, 41), "Enter set-up string to be sent to printer"); });
    Typed("#27 E" + plat::kEnter);
    Run();
    // The literal is split because "\x1bE" would be read as one hexadecimal escape, 0x1BE, which
    // does not fit a char.
    EXPECT_EQ(PrintState.PrinterSetup,
              "\x1b"
              "E");
    EXPECT_EQ(HostFileText(tmp_ / "lpt1.prn"), "");
    EXPECT_TRUE(BoxCleared());

    // A second command in the same session: the string entered before is still there, shown as
    // codes and sent ahead of the listing.
    Check([&] { EXPECT_EQ(Text(1, 23, 7), "27 69  "); });
    Typed("Y");
    Run();
    EXPECT_EQ(HostFileText(tmp_ / "lpt1.prn"),
              "\x1b"
              "E" +
                  Expected("builtin.lst") + "\f");
}

TEST_F(PrintCommandTest, BadCodeShowsErrorUntilANewStringIsEntered) {
    PrintState.PrinterSetup = "A";
    Typed("*#27 #300 B" + plat::kEnter);
    Run();
    EXPECT_TRUE(PrintState.SetupError);
    EXPECT_EQ(PrintState.PrinterSetup,
              "\x1b"
              "B");
    // Two openings, because the first empties the string while the flag stays, and the second must
    // still show the error.
    for (int i = 0; i < 2; ++i) {
        Check([&] { EXPECT_EQ(Text(1, 23, 8), "<ERROR> "); });
        Typed(plat::kEsc);
        Run();
        EXPECT_EQ(PrintState.PrinterSetup, "");
    }
    Typed("*#65" + plat::kEnter);
    Run();
    Check([&] { EXPECT_EQ(Text(1, 23, 4), "65  "); });
    Typed(plat::kEsc);
    Run();
}

TEST_F(PrintCommandTest, EscAtTheSetUpPromptKeepsTheOldString) {
    PrintState.PrinterSetup =
        "\x1b"
        "E";
    Typed("*#15" + plat::kEsc);
    Run();
    EXPECT_EQ(PrintState.PrinterSetup,
              "\x1b"
              "E");
    EXPECT_FALSE(PrintState.SetupError);
}

TEST(SetupTranslation, QuotesCodesAndSeparators) {
    // "~~~+~ x" reads as three quoted characters, "~", "+" and a blank, then a plain x. In "# 5"
    // the code is empty and so bad, and the 5 after the blank is an ordinary character.
    struct Case {
        const char* typed;
        std::string bytes;
        bool error;
    } cases[] = {
        {"#27 E",
         "\x1b"
         "E",
         false},
        {"#27+E",
         "\x1b"
         "E",
         false},
        {"#27 #69",
         "\x1b"
         "E",
         false},
        {"~#27", "#27", false},
        {"~~~+~ x", "~+ x", false},
        {"ab~", "ab", false},
        {"27", "27", false},
        {"#300", "", true},
        {"# 5", "5", true},
        {"A#", "A", true},
        {"##27", "", true},
        {"#2x", "", true},
        {"#0 #255", std::string("\0\xff", 2), false},
        {"#00000000027", "\x02", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcd", "ABCDEFGHIJKLMNOPQRST", false},
        {"#300 #1", "\x01", true},
    };
    for (const Case& c : cases) {
        // A new record for each case, since TranslateSetupString sets the error flag but does not
        // clear it.
        PrintStateRecord printing;
        TranslateSetupString(printing, c.typed);
        EXPECT_EQ(printing.PrinterSetup.str(), c.bytes) << c.typed;
        EXPECT_EQ(printing.SetupError, c.error) << c.typed;
    }
}

TEST(ListingNames, DefaultAndTypedNames) {
    EXPECT_EQ(DefaultListingName("CATALOG.CAT"), "CATALOG.LST");
    EXPECT_EQ(DefaultListingName("C:\\CATS\\DISKS.CAT"), "DISKS.LST");
    EXPECT_EQ(DefaultListingName("C:DISKS.CAT"), "C:DISKS.LST");
    EXPECT_EQ(DefaultListingName("DISKS"), "DISKS.LST");
    EXPECT_EQ(DefaultListingName("A.B.C"), "A.LST");
    EXPECT_EQ(DefaultListingName(""), ".LST");

    EXPECT_EQ(ComposeListingName("list"), "LIST.LST");
    EXPECT_EQ(ComposeListingName("report.txt"), "REPORT.TXT");
    EXPECT_EQ(ComposeListingName("a.b.c"), "A.B.C");
    EXPECT_EQ(ComposeListingName("my file"), "MY .LST");
    // "{" comes right after "z" in ASCII, so it ends the name but is itself kept.
    EXPECT_EQ(ComposeListingName("a{b.c"), "A{.LST");
    EXPECT_EQ(ComposeListingName("x."), "X.");
}

}  // namespace
