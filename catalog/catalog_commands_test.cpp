/*
 * Plays whole dialogs of the Read and Write commands and of the save prompt against a screen that
 * can be read back and files in a host directory seen as drive T:. Keys and checks are queued
 * first, and the command called afterwards consumes them, so a Check sees the screen as it is
 * while the command waits for its next key. KeysLeft() then shows that the command read as many
 * keys as the test expected.
 */
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "catalog/catalog_test_fixture.h"
#include "platform/video.h"
#include "ui/box_text.h"

namespace {

std::string Blank(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// 44 cells between two border signs make the 46 columns of the box.
const std::string kBottom = BoxRule("└", "─", "┘", 44);
const std::string kEmptyRow = BoxRule("│", " ", "│", 44);

// The box covers columns 17 to 62 and rows 8 to 14.
constexpr int kX = 17, kY = 8;

class CatalogCommandsTest : public CatalogFileFixture {
protected:
    std::uint8_t WindowAttr() const { return Attr(Color(WindowBackground), Color(WindowText)); }
    // The top bit of a text attribute is the blink bit, which the commands set by adding 128 to
    // the text colour.
    std::uint8_t BlinkAttr() const { return WindowAttr() | 0x80; }

    // Holds only while the name field waits for its first key, because the cursor must stand at
    // its start. The title includes its surrounding blanks: the 24 characters of " Read Catalog
    // from disk " leave 34 - 24 = 10 rule signs on the right, and 11 + 24 + 11 gives 46. Row kY +
    // 5 is left out because the progress texts and the new file question appear there.
    void ExpectNameBox(const std::string& title, const std::string& nameLine) {
        EXPECT_EQ(Text(kX, kY, 46),
                  BoxRule("┌", "─", "", 10) + title + BoxRule("", "─", "┐", 34 - static_cast<int>(title.size())));
        EXPECT_EQ(Text(kX, kY + 1, 46), kEmptyRow);
        EXPECT_EQ(Text(kX, kY + 2, 46), nameLine);
        EXPECT_EQ(Text(kX, kY + 3, 5), BoxText("│ -->"));
        EXPECT_EQ(Text(kX + 45, kY + 3, 1), BoxText("│"));
        EXPECT_EQ(Text(kX, kY + 4, 46), kEmptyRow);
        EXPECT_EQ(Text(kX, kY + 6, 46), kBottom);
        EXPECT_EQ(AttrAt(kX, kY), WindowAttr());
        EXPECT_EQ(AttrAt(kX + 45, kY + 6), WindowAttr());
        EXPECT_EQ(Text(33, 24, 13), "<ESC> to exit");
        EXPECT_EQ(plat::CursorCol(), kX + 6);
        EXPECT_EQ(plat::CursorRow(), kY + 3);
    }
    void ExpectBoxCleared() {
        for (int y = kY; y <= kY + 6; ++y) EXPECT_EQ(Text(kX, y, 46), Blank(46)) << "row " << y;
        // The mask keeps the three background bits and drops the blink bit.
        EXPECT_EQ((AttrAt(kX, kY) >> 4) & 7, Color(ScreenBackground));
    }
    // Call it before setting App.Modified, or ReadCatalog would ask about saving and take the
    // typed name as answers. A failed ASSERT leaves only this helper, not the test that called it.
    void LoadExample() {
        HostWrite("EXAMPLE.CAT", kExampleCatalog);
        Typed("t:\\example.cat\r");
        ReadCatalog(kX, kY);
        ASSERT_EQ(Dump(App.CatalogRoot), kExampleTree);
    }
};

// T:\CATALOG.CAT has 14 characters, so the box shows T:\CATALOG.C; only the display is cut.
TEST_F(CatalogCommandsTest, ReadBoxOffersTheDefaultCutTo12) {
    Check([&] {
        ExpectNameBox(" Read Catalog from disk ",
                      BoxText("│  Enter catalog name (default=T:\\CATALOG.C) │"));
    });
    Typed("\x1b");
    ReadCatalog(kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    ExpectBoxCleared();
}

TEST_F(CatalogCommandsTest, ReadOpensCatFilenameNotThePreviousName) {
    HostWrite("CATALOG.CAT", kExampleCatalog);
    HostWrite("OTHER.CAT", CrLf({"24 0 0 FFFOTHER:"}));
    App.CatalogName = "T:\\OTHER.CAT";
    // An empty answer keeps App.CatalogName, which by then is the default name again because
    // ReadCatalog starts a new catalog before it draws the box.
    Typed("\r");
    ReadCatalog(kX, kY);
    EXPECT_EQ(Dump(App.CatalogRoot), kExampleTree);
    EXPECT_EQ(App.CatalogName, "T:\\CATALOG.CAT");
    EXPECT_FALSE(App.Modified);
    ExpectBoxCleared();
}

TEST_F(CatalogCommandsTest, ReadUpperCasesTheNameAndFindsAnyHostCase) {
    HostWrite("Mixed.Cat", kExampleCatalog);
    Typed("t:\\mixed.cat\r");
    ReadCatalog(kX, kY);
    EXPECT_EQ(App.CatalogName, "T:\\MIXED.CAT");
    EXPECT_EQ(Dump(App.CatalogRoot), kExampleTree);
}

// The typed name is stored before the file is opened, so after N the box offers the name that was
// not found, cut to 12 characters.
TEST_F(CatalogCommandsTest, NewFilePromptAsksAgainOnN) {
    Typed("t:\\nofile.cat\r");
    Check([&] {
        EXPECT_EQ(Text(kX + 15, kY + 5, 15), "New File? (Y/N)");
        EXPECT_EQ(AttrAt(kX + 15, kY + 5), BlinkAttr());
        EXPECT_EQ(Text(kX + 6, kY + 3, 13), "T:\\NOFILE.CAT");
    });
    Typed("q\x1b");  // only Y and N answer
    Typed("n");
    Check([&] {
        ExpectNameBox(" Read Catalog from disk ",
                      BoxText("│  Enter catalog name (default=T:\\NOFILE.CA) │"));
        EXPECT_EQ(Text(kX + 15, kY + 5, 15), Blank(15));
    });
    Typed("t:\\new.cat\ry");
    ReadCatalog(kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(App.CatalogName, "T:\\NEW.CAT");
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr);
    EXPECT_FALSE(HostExists("NEW.CAT")) << "nothing is written until the user writes";

    // Y accepted NEW.CAT as the catalog name, so Enter alone writes there; an empty tree gives no
    // text.
    Typed("\r");
    WriteCatalog(kX, kY);
    EXPECT_EQ(HostRead("NEW.CAT"), "");
}

// The old tree is given up before the box appears, so Esc does not bring it back.
TEST_F(CatalogCommandsTest, EscInReadLeavesAnEmptyCatalog) {
    LoadExample();
    Typed("\x1b");
    ReadCatalog(kX, kY);
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr);
    EXPECT_EQ(App.CatalogName, "T:\\CATALOG.CAT");
}

TEST_F(CatalogCommandsTest, MalformedNumberShowsError106AndDiscards) {
    // The comma in 12,5 makes the third line malformed after two good ones; the entries read
    // before it are discarded too.
    HostWrite("BAD.CAT", CrLf({"24 5 0 FFTV:", "0 0 0 FTT", "32 12,5 0 FFFA"}));
    Typed("t:\\bad.cat\r");
    Check([&] {
        EXPECT_EQ(Row(23).substr(0, 79), Blank(28) + "IMPROPER NUMERIC FORMAT" + Blank(28));
        EXPECT_EQ(Text(20, 24, 42), " Correct and press any key to continue ...");
    });
    Typed("x");
    ReadCatalog(kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr);
    EXPECT_EQ(App.CatalogName, "T:\\CATALOG.CAT");
    EXPECT_FALSE(App.Modified);
}

TEST_F(CatalogCommandsTest, LowMemoryShowsItsMessageAndDiscards) {
    std::string bytes;
    for (int i = 0; i < 5; ++i) bytes += "32 1 2 FTFA\r\n";
    bytes += "32 1 2 FFFB\r\n";
    HostWrite("BIG.CAT", bytes);
    // Leaves room for two of the six entries. The Check still finds them in the tree, since the
    // partial catalog is dropped only after the message has been answered.
    plat::SetMemAvail(322 + 2 * plat::kNodeBytes);  // the new root replaces the old one
    Typed("t:\\big.cat\r");
    Check([&] {
        EXPECT_EQ(Row(23), Blank(20) + " NOT ENOUGH MEMORY TO READ THIS CATALOG " + Blank(20));
        EXPECT_EQ(Text(kX + 10, kY + 5, 28), "Reading catalog from disk...");
        EXPECT_EQ(AttrAt(kX + 10, kY + 5), BlinkAttr());
        EXPECT_EQ(Dump(App.CatalogRoot), "A(32,1,2) A(32,1,2)");
    });
    Typed("x");
    ReadCatalog(kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr);
    EXPECT_EQ(App.CatalogName, "T:\\CATALOG.CAT");
}

// Unlike Read, Write does not turn the name into upper case.
TEST_F(CatalogCommandsTest, WriteKeepsTheNameAsTypedAndClearsModified) {
    LoadExample();
    App.Modified = true;
    Check([&] {
        ExpectNameBox(" Write Catalog to disk ",
                      BoxText("│ Enter catalog name (default= T:\\EXAMPLE.C) │"));
    });
    Typed("t:\\Out.cat\r");
    WriteCatalog(kX, kY);
    EXPECT_EQ(App.CatalogName, "t:\\Out.cat");
    EXPECT_EQ(HostRead("Out.cat"), kExampleCatalog);
    EXPECT_FALSE(App.Modified);
    ExpectBoxCleared();

    App.Modified = true;
    Typed("\r");  // the default is the name just written
    // The first write remembered the file's identity, so replacing it raises no question about
    // another program.
    WriteCatalog(kX, kY);
    EXPECT_EQ(HostRead("Out.cat"), kExampleCatalog);
    EXPECT_FALSE(App.Modified);
}

TEST_F(CatalogCommandsTest, EscInWriteWritesNothing) {
    LoadExample();
    App.Modified = true;
    Typed("\x1b");
    WriteCatalog(kX, kY);
    EXPECT_TRUE(App.Modified);
    EXPECT_EQ(App.CatalogName, "T:\\EXAMPLE.CAT");
    // EXAMPLE.CAT is still the only file in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree_.path()), {}), 1);
}

TEST_F(CatalogCommandsTest, CreateFailureKeepsModified) {
    LoadExample();
    App.Modified = true;
    Typed("t:\\nodir\\x.cat\r");
    Check([&] { EXPECT_EQ(Row(23).substr(0, 79), Blank(33) + "PATH NOT FOUND" + Blank(32)); });
    // Answers the error message; the Write command then ends without asking for another name.
    Typed("x");
    WriteCatalog(kX, kY);
    EXPECT_TRUE(App.Modified);
    EXPECT_TRUE(CatalogIoError);
}

// A write that fails part way (here: the process may not grow a file past 16 KiB)
// must leave the old catalog file as it was.
TEST_F(CatalogCommandsTest, WriteFailingPartWayKeepsTheOldFile) {
    CatalogNode* vol = Add(App.CatalogRoot, "BIG:", 24, 0, 0);
    CatalogNode* dir = Add(vol, "", 0, 0, 0, "BIG:");
    // The 3000 names alone come to more than 22,000 characters, well past the limit of 16,384
    // bytes.
    for (int i = 0; i < 3000; ++i) Add(dir, "FILE" + std::to_string(i), 32, i, 4753, "a comment");
    App.Modified = true;
    HostWrite("OLD.CAT", kExampleCatalog);

    // Going past the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
    // the write fails with an error instead.
    auto old = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    Typed("t:\\OLD.CAT\r");
    Check([&] {
        EXPECT_EQ(Row(23).substr(0, 79), Blank(25) + "DISK WRITE ERROR - DISK FULL ?" + Blank(24));
    });
    Typed("x");
    WriteCatalog(kX, kY);
    // The limit holds for the whole process and would otherwise reach the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old);

    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_TRUE(CatalogIoError);
    EXPECT_TRUE(App.Modified);
    EXPECT_EQ(HostRead("OLD.CAT"), kExampleCatalog);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree_.path()), {}), 1)
        << "no partial file is left beside it";
}

TEST_F(CatalogCommandsTest, SavePromptWithoutChangesOnlyClears) {
    // Leftover text inside the box area shows that the prompt clears it even when it has nothing
    // to ask.
    plat::WriteDirect(kX, kY, "xxxx", 0x07);
    EXPECT_TRUE(ConfirmSaveChanges(kX, kY));
    ExpectBoxCleared();
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(CatalogCommandsTest, SavePromptAnswers) {
    struct Case {
        const char* what;
        std::string keys;
        bool result;
        bool modified;
        bool written;
    };
    // Only Esc at the prompt and a failed write call the command off. Esc in the Write box counts
    // as cancelled, not failed, so the caller goes on with the changes unsaved. The last x answers
    // the error message.
    const Case cases[] = {
        {"Esc calls off", "q\x1b", false, true, false},
        {"N goes on unsaved", "n", true, true, false},
        {"Y writes", "yt:\\saved.cat\r", true, false, true},
        {"Y then Esc in Write goes on", "y\x1b", true, true, false},
        {"Y with a failed write calls off", "yt:\\nodir\\x.cat\rx", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case that writes leaves its file behind and clears Modified, so both are reset for
        // each case.
        std::filesystem::remove(tree_ / "saved.cat");
        App.Modified = true;
        Check([&] {
            EXPECT_EQ(Text(kX, kY, 46), BoxRule("┌", "─", "┐", 44));
            EXPECT_EQ(Text(kX, kY + 1, 46), kEmptyRow);
            EXPECT_EQ(Text(kX, kY + 2, 46), BoxText("│ Changes have been made to the current      │"));
            EXPECT_EQ(Text(kX, kY + 3, 46), BoxText("│ catalog-- do you wish to save it to disk   │"));
            EXPECT_EQ(Text(kX, kY + 4, 46), BoxText("│ before continuing? (Y/N)                   │"));
            EXPECT_EQ(Text(kX, kY + 6, 46), kBottom);
            EXPECT_EQ(AttrAt(kX + 21, kY + 4), BlinkAttr());
            // The cell just before (Y/N) is steady: only the five signs from kX + 21 are written
            // again in blinking.
            EXPECT_EQ(AttrAt(kX + 20, kY + 4), WindowAttr());
            EXPECT_EQ(Text(34, 24, 14), "<ESC> to abort");
        });
        Typed(c.keys);
        EXPECT_EQ(ConfirmSaveChanges(kX, kY), c.result);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(App.Modified, c.modified);
        EXPECT_EQ(HostExists("saved.cat"), c.written);
        ExpectBoxCleared();
    }
}

// Esc at the save prompt comes before the new catalog is started and so keeps everything; Esc in
// the Read box comes after it, when tree and Modified mark are already gone.
TEST_F(CatalogCommandsTest, ReadAsksToSaveChangesFirst) {
    LoadExample();
    App.Modified = true;
    Typed("\x1b");  // Esc at the save prompt: nothing happens
    ReadCatalog(kX, kY);
    EXPECT_EQ(Dump(App.CatalogRoot), kExampleTree);
    EXPECT_TRUE(App.Modified);

    Typed("n\x1b");  // don't save, then Esc in the Read box
    ReadCatalog(kX, kY);
    EXPECT_EQ(App.CatalogRoot->Child(), nullptr);
    EXPECT_FALSE(App.Modified);
}

}  // namespace
