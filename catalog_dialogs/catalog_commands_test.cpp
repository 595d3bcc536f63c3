/*
 * Runs the Read and Write dialogs and the save prompt against real files, with keys queued ahead.
 * Typed queues keys, and Check queues a look at the screen for the moment between the keys before
 * and after it, so both must come before the command that consumes them and in the order of its
 * questions. What the command left behind is then compared: the host files, the tree and the
 * fields of Catalog. Drive T: leads to the directory of tree_, so T:\EXAMPLE.CAT is the host's
 * EXAMPLE.CAT. KeysLeft at 0 shows that the command asked no fewer questions than expected.
 */
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/catalog_backup.h"
#include "catalog/catalog_test_fixture.h"
#include "platform/host/file_lock.h"
#include "platform/terminal/video.h"
#include "tests/support/session_test.h"
#include "ui/box_text.h"
#include "ui/messages.h"

namespace {

std::string Blank(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// 44 is the box width of 46 less the two border columns.
const std::string kBottom = BoxRule("└", "─", "┘", 44);
const std::string kEmptyRow = BoxRule("│", " ", "│", 44);

// With the top left corner at 17, 8 the box covers columns 17 to 62 and rows 8 to 14.
constexpr int kX = 17, kY = 8;

class CatalogCommandsTest : public CatalogFileFixture {
protected:
    std::uint8_t WindowAttr() const {
        return Attr(Color(kBuiltInColors, WindowBackground), Color(kBuiltInColors, WindowText));
    }
    // Bit 7 of the attribute is the blink bit; the dialogs set it by adding 128 to the text
    // colour.
    std::uint8_t BlinkAttr() const { return WindowAttr() | 0x80; }

    // Checks the box while the name is being asked for. The top rule must come to 46 columns: a
    // corner, 10 dashes, the title, 34 dashes less the title's length, and a corner. " Read
    // Catalog from disk " has 24 characters and so leaves 10 dashes on its right. The length is
    // counted in bytes, so a title must be plain ASCII.
    void ExpectNameBox(const std::string& title, const std::string& nameLine) {
        EXPECT_EQ(Text(kX, kY, 46),
                  BoxRule("┌", "─", "", 10) + title + BoxRule("", "─", "┐", 34 - static_cast<int>(title.size())));
        EXPECT_EQ(Text(kX, kY + 1, 46), kEmptyRow);
        EXPECT_EQ(Text(kX, kY + 2, 46), nameLine);
        // The field row is checked at its two ends, since the columns between belong to the line
        // editor.
        EXPECT_EQ(Text(kX, kY + 3, 5), BoxText("│ -->"));
        EXPECT_EQ(Text(kX + 45, kY + 3, 1), BoxText("│"));
        EXPECT_EQ(Text(kX, kY + 4, 46), kEmptyRow);
        EXPECT_EQ(Text(kX, kY + 6, 46), kBottom);
        EXPECT_EQ(AttrAt(kX, kY), WindowAttr());
        EXPECT_EQ(AttrAt(kX + 45, kY + 6), WindowAttr());
        EXPECT_EQ(Text(33, 24, 13), "<ESC> to exit");
        // The cursor waits at the start of the empty field, just behind the arrow.
        EXPECT_EQ(plat::CursorCol(), kX + 6);
        EXPECT_EQ(plat::CursorRow(), kY + 3);
    }
    // Expects the 46 by 7 cells of the box to be blank again. The attribute is cut down to its
    // three background bits, so the text colour and the blink bit do not count.
    void ExpectBoxCleared() {
        for (int y = kY; y <= kY + 6; ++y) EXPECT_EQ(Text(kX, y, 46), Blank(46)) << "row " << y;
        EXPECT_EQ((AttrAt(kX, kY) >> 4) & 7, Color(kBuiltInColors, ScreenBackground));
    }
    // Reads the example catalog through the dialog, which leaves Catalog.Name as T:\EXAMPLE.CAT
    // and the file remembered as the catalog's own. Catalog.Modified must be false on entry, or
    // the save prompt would take the first keys of the name. A failed ASSERT here returns from
    // this helper but does not end the calling test.
    void LoadExample() {
        HostWrite("EXAMPLE.CAT", kExampleCatalog);
        Typed("t:\\example.cat\r");
        ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
        ASSERT_EQ(Dump(Catalog.Root), kExampleTree);
    }
};

// The default is cut to the 12 columns the box has for it: T:\CATALOG.CAT has 14 characters and
// shows as T:\CATALOG.C.
TEST_F(CatalogCommandsTest, ReadBoxOffersTheDefaultCutTo12) {
    Check(
        [&] { ExpectNameBox(" Read Catalog from disk ", BoxText("│  Enter catalog name (default=T:\\CATALOG.C) │")); });
    Typed("\x1b");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    ExpectBoxCleared();
}

// Read starts a new catalog under the default name before it asks, so a bare Enter opens that name
// and not the one the catalog had before. Both files exist with different contents, so that
// opening the wrong one would show in the tree.
TEST_F(CatalogCommandsTest, ReadOpensCatFilenameNotThePreviousName) {
    HostWrite("CATALOG.CAT", kExampleCatalog);
    HostWrite("OTHER.CAT", CrLf({"24 0 0 FFFOTHER:"}));
    Catalog.Name = "T:\\OTHER.CAT";
    Typed("\r");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(Dump(Catalog.Root), kExampleTree);
    EXPECT_EQ(Catalog.Name, "T:\\CATALOG.CAT");
    EXPECT_FALSE(Catalog.Modified);
    ExpectBoxCleared();
}

// The name is upper-cased before the file is opened, so the lookup has to match a host file
// spelled in mixed case.
TEST_F(CatalogCommandsTest, ReadUpperCasesTheNameAndFindsAnyHostCase) {
    HostWrite("Mixed.Cat", kExampleCatalog);
    Typed("t:\\mixed.cat\r");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(Catalog.Name, "T:\\MIXED.CAT");
    EXPECT_EQ(Dump(Catalog.Root), kExampleTree);
}

// A typed path may pass through a pseudo file system (/dev, on the way to /dev/shm).
TEST_F(CatalogCommandsTest, ReadOpensACatalogBelowDevShm) {
    // mkdtemp replaces the six X in place, so dir holds the real name afterwards.
    std::string dir = "/dev/shm/dexlo-XXXXXX";
    if (access("/dev/shm", W_OK) != 0 || mkdtemp(dir.data()) == nullptr) GTEST_SKIP() << "no /dev/shm to write";
    // Removes the directory when the test ends, also when a failed check leaves it early. It lies
    // outside tree_, so nothing else here would remove it.
    struct Gone {
        std::string dir;
        ~Gone() { std::filesystem::remove_all(dir); }
    } gone{dir};
    // The stream is a temporary: it is closed, and its bytes flushed, at the end of this
    // statement, before the Read opens the file.
    std::ofstream(dir + "/C1M.CAT", std::ios::binary) << kExampleCatalog;
    // "/dev/shm/" has 9 characters, so substr(9) leaves the last directory name to put behind the
    // DOS path.
    Typed("c:\\dev\\shm\\" + dir.substr(9) + "\\c1m.cat\r");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(Dump(Catalog.Root), kExampleTree);
}

// A file that cannot be opened leads to the New File question, where N goes back to the name box
// and Y accepts the name for an empty catalog. The refused name has become the default by then, so
// the second box shows T:\NOFILE.CAT cut to T:\NOFILE.CA.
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
        ExpectNameBox(" Read Catalog from disk ", BoxText("│  Enter catalog name (default=T:\\NOFILE.CA) │"));
        // Drawing the box again has to wipe the question from the row it shares with the progress
        // text.
        EXPECT_EQ(Text(kX + 15, kY + 5, 15), Blank(15));
    });
    Typed("t:\\new.cat\ry");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Catalog.Name, "T:\\NEW.CAT");
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_FALSE(HostExists("NEW.CAT")) << "nothing is written until the user writes";

    // Enter takes the name accepted above. A catalog without nodes is written as a file of no
    // bytes.
    Typed("\r");
    WriteCatalog(kBuiltInColors, Catalog, kX, kY);
    EXPECT_EQ(HostRead("NEW.CAT"), "");
}

// The old catalog is replaced before the name is asked for, so Esc in the box cannot bring it
// back: what stays is an empty catalog under the default name. Modified is false here, so no save
// prompt comes first.
TEST_F(CatalogCommandsTest, EscInReadLeavesAnEmptyCatalog) {
    LoadExample();
    Typed("\x1b");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_EQ(Catalog.Name, "T:\\CATALOG.CAT");
}

// The number 12,5 in the third record makes the result unusable, so the two records before it are
// thrown away too. A second new catalog is started, which is why the name is the default again and
// not BAD.CAT.
TEST_F(CatalogCommandsTest, MalformedNumberShowsError106AndDiscards) {
    HostWrite("BAD.CAT", CrLf({"24 5 0 FFTV:", "0 0 0 FTT", "32 12,5 0 FFFA"}));
    Typed("t:\\bad.cat\r");
    Check([&] {
        EXPECT_EQ(Row(23).substr(0, 79), Blank(28) + "IMPROPER NUMERIC FORMAT" + Blank(28));
        EXPECT_EQ(Text(20, 24, 42), " Correct and press any key to continue ...");
    });
    Typed("x");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_EQ(Catalog.Name, "T:\\CATALOG.CAT");
    EXPECT_FALSE(Catalog.Modified);
}

// The budget leaves room for two nodes of the six in the file. While the message waits for its key
// those two are still in the tree, as the check inside shows; the catalog is emptied after the
// key.
TEST_F(CatalogCommandsTest, LowMemoryShowsItsMessageAndDiscards) {
    std::string bytes;
    for (int i = 0; i < 5; ++i) bytes += "32 1 2 FTFA\r\n";
    bytes += "32 1 2 FFFB\r\n";
    HostWrite("BIG.CAT", bytes);
    plat::SetMemAvail(322 + 2 * plat::kNodeBytes);  // the new root replaces the old one
    Typed("t:\\big.cat\r");
    Check([&] {
        EXPECT_EQ(Row(23), Blank(20) + " NOT ENOUGH MEMORY TO READ THIS CATALOG " + Blank(20));
        EXPECT_EQ(Text(kX + 10, kY + 5, 28), "Reading catalog from disk...");
        EXPECT_EQ(AttrAt(kX + 10, kY + 5), BlinkAttr());
        EXPECT_EQ(Dump(Catalog.Root), "A(32,1,2) A(32,1,2)");
    });
    Typed("x");
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_EQ(Catalog.Name, "T:\\CATALOG.CAT");
}

// Unlike Read, Write does not upper-case the typed name, so both Catalog.Name and the new host
// file keep the spelling Out.cat. Out.cat does not exist before the first Write; at the second it
// is the file this catalog last wrote, so neither Write asks about replacing it.
TEST_F(CatalogCommandsTest, WriteKeepsTheNameAsTypedAndClearsModified) {
    LoadExample();
    Catalog.Modified = true;
    Check(
        [&] { ExpectNameBox(" Write Catalog to disk ", BoxText("│ Enter catalog name (default= T:\\EXAMPLE.C) │")); });
    Typed("t:\\Out.cat\r");
    WriteCatalog(kBuiltInColors, Catalog, kX, kY);
    EXPECT_EQ(Catalog.Name, "t:\\Out.cat");
    EXPECT_EQ(HostRead("Out.cat"), kExampleCatalog);
    EXPECT_FALSE(Catalog.Modified);
    ExpectBoxCleared();

    Catalog.Modified = true;
    Typed("\r");  // the default is the name just written
    WriteCatalog(kBuiltInColors, Catalog, kX, kY);
    EXPECT_EQ(HostRead("Out.cat"), kExampleCatalog);
    EXPECT_FALSE(Catalog.Modified);
}

// Started in a directory of a long name, W writes there even after a sibling has come
// that would take its alias if aliases were numbered afresh.
TEST_F(CatalogCommandsTest, WriteGoesWhereTheRunStartedAfterANewSibling) {
    tree_.Dir("longname-zz");
    // Notes the working directory when it is constructed, so it must be declared before the change
    // below. The working directory belongs to the whole process, and later tests would otherwise
    // start in this one's.
    struct Back {
        std::filesystem::path dir = std::filesystem::current_path();
        ~Back() { std::filesystem::current_path(dir); }
    } back;
    std::filesystem::current_path(tree_ / "longname-zz");
    plat::dos::ResetDrives();  // as at start: C:'s current directory is the working directory
    NewCatalog(Catalog, "X.CAT");
    Catalog.Modified = true;
    // The sibling has to come after ResetDrives and NewCatalog: the test is about a drive whose
    // current directory was settled before the sibling existed.
    std::filesystem::create_directory(tree_ / "longname-aa");
    Typed("\r");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
    EXPECT_TRUE(HostExists("longname-zz/X.CAT"));
    EXPECT_FALSE(HostExists("longname-aa/X.CAT"));
}

// The count of 1 is EXAMPLE.CAT alone. The lock is asked for after a name is accepted, so Esc must
// leave no lock file behind either.
TEST_F(CatalogCommandsTest, EscInWriteWritesNothing) {
    LoadExample();
    Catalog.Modified = true;
    Typed("\x1b");
    WriteCatalog(kBuiltInColors, Catalog, kX, kY);
    EXPECT_TRUE(Catalog.Modified);
    EXPECT_EQ(Catalog.Name, "T:\\EXAMPLE.CAT");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree_.path()), {}), 1);
}

// Modified is cleared after a save that succeeded, so a path that cannot be created leaves it set
// and the user can try another name.
TEST_F(CatalogCommandsTest, CreateFailureKeepsModified) {
    LoadExample();
    Catalog.Modified = true;
    Typed("t:\\nodir\\x.cat\r");
    Check([&] { EXPECT_EQ(Row(23).substr(0, 79), Blank(33) + "PATH NOT FOUND" + Blank(32)); });
    Typed("x");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Failed);
    EXPECT_TRUE(Catalog.Modified);
}

// A write that fails part way (here: the process may not grow a file past 16 KiB)
// must leave the old catalog file as it was.
TEST_F(CatalogCommandsTest, WriteFailingPartWayKeepsTheOldFile) {
    CatalogNode* vol = Add(Catalog.Root, "BIG:", 24, 0, 0);
    CatalogNode* dir = Add(vol, "", 0, 0, 0, "BIG:");
    // The names alone come to 22,890 bytes (3000 times "FILE" and 10,890 digits), which is well
    // past the limit of 16,384 set below, so the write is sure to fail part way.
    for (int i = 0; i < 3000; ++i) Add(dir, "FILE" + std::to_string(i), 32, i, 4753, "a comment");
    Catalog.Modified = true;
    HostWrite("OLD.CAT", kExampleCatalog);

    // Passing the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the program can report.
    auto old = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The copy keeps the hard limit as it was and lowers the soft one, since a process may raise
    // its soft limit again up to the hard one.
    rlimit small = saved;
    small.rlim_cur = rlim_t{16} * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    Typed("t:\\OLD.CAT\r");
    Check([&] { EXPECT_EQ(Row(23).substr(0, 79), Blank(25) + "DISK WRITE ERROR - DISK FULL ?" + Blank(24)); });
    Typed("x");
    WriteOutcome outcome = WriteCatalog(kBuiltInColors, Catalog, kX, kY);
    // Both settings hold for the whole process, so they are put back before anything is checked.
    // The limit goes first: with the signal restored earlier, a write past the small limit would
    // still end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old);

    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(outcome, WriteOutcome::Failed);
    EXPECT_TRUE(Catalog.Modified);
    EXPECT_EQ(HostRead("OLD.CAT"), kExampleCatalog);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree_.path()), {}), 2)
        << "no partial file is left beside it and its lock file";
}

TEST_F(CatalogCommandsTest, SavePromptWithoutChangesOnlyClears) {
    // Text is put where the box would be, so that the clearing can be seen although no prompt was
    // drawn.
    plat::WriteDirect(kX, kY, "xxxx", 0x07);
    EXPECT_TRUE(ConfirmSaveChanges(kBuiltInColors, Catalog, kX, kY));
    ExpectBoxCleared();
    EXPECT_EQ(KeysLeft(), 0u);
}

// Esc at the prompt and a Write that failed both call the command off, while a Write cancelled in
// its own box lets it go on with the changes unsaved.
TEST_F(CatalogCommandsTest, SavePromptAnswers) {
    // One answer to the prompt. The keys run on into the Write box and its messages where there
    // are some; modified and written are the state expected afterwards, of the mark and of
    // saved.cat.
    struct Case {
        const char* what;
        std::string keys;
        bool result;
        bool modified;
        bool written;
    };
    const Case cases[] = {
        {"Esc calls off", "q\x1b", false, true, false},
        {"N goes on unsaved", "n", true, true, false},
        {"Y writes", "yt:\\saved.cat\r", true, false, true},
        {"Y then Esc in Write goes on", "y\x1b", true, true, false},
        {"Y with a failed write calls off", "yt:\\nodir\\x.cat\rx", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third case creates saved.cat, and left in place it would make the later cases look
        // as if they had written it.
        std::filesystem::remove(tree_ / "saved.cat");
        Catalog.Modified = true;
        Check([&] {
            EXPECT_EQ(Text(kX, kY, 46), BoxRule("┌", "─", "┐", 44));
            EXPECT_EQ(Text(kX, kY + 1, 46), kEmptyRow);
            EXPECT_EQ(Text(kX, kY + 2, 46), BoxText("│ Changes have been made to the current      │"));
            EXPECT_EQ(Text(kX, kY + 3, 46), BoxText("│ catalog-- do you wish to save it to disk   │"));
            EXPECT_EQ(Text(kX, kY + 4, 46), BoxText("│ before continuing? (Y/N)                   │"));
            EXPECT_EQ(Text(kX, kY + 6, 46), kBottom);
            // "(Y/N)" starts 21 columns into its row. It blinks, and the column before it must
            // not.
            EXPECT_EQ(AttrAt(kX + 21, kY + 4), BlinkAttr());
            EXPECT_EQ(AttrAt(kX + 20, kY + 4), WindowAttr());
            EXPECT_EQ(Text(34, 24, 14), "<ESC> to abort");
        });
        Typed(c.keys);
        EXPECT_EQ(ConfirmSaveChanges(kBuiltInColors, Catalog, kX, kY), c.result);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(Catalog.Modified, c.modified);
        EXPECT_EQ(HostExists("saved.cat"), c.written);
        ExpectBoxCleared();
    }
}

// Esc at the save prompt returns before the catalog is touched. After N the old tree is dropped
// before the Read box opens, so an Esc there finds an empty catalog that is no longer marked
// Modified.
TEST_F(CatalogCommandsTest, ReadAsksToSaveChangesFirst) {
    LoadExample();
    Catalog.Modified = true;
    Typed("\x1b");  // Esc at the save prompt: nothing happens
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(Dump(Catalog.Root), kExampleTree);
    EXPECT_TRUE(Catalog.Modified);

    Typed("n\x1b");  // don't save, then Esc in the Read box
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    EXPECT_EQ(Catalog.Root->Child(), nullptr);
    EXPECT_FALSE(Catalog.Modified);
}

// Another program writes the file (a second Dexlo on the same catalog, say), with a
// time of its own so that the change shows whatever the clock's resolution.
void WrittenByAnother(const TempTree& tree, const std::string& name, const std::string& bytes) {
    tree.File(name, bytes);
    // The time is set after the bytes are written, because the writing itself would stamp the
    // current time over it.
    std::filesystem::last_write_time(tree / name,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
}

// A refusal is not remembered, so the next Write asks again. After a Y the written file is
// remembered as the catalog's own, which is why the third Write asks nothing although the one
// before it changed the file.
TEST_F(CatalogCommandsTest, AFileChangedByAnotherProgramIsReplacedOnlyAfterY) {
    LoadExample();
    const std::string other = CrLf({"24 0 0 FFFOTHER:"});
    WrittenByAnother(tree_, "EXAMPLE.CAT", other);
    Catalog.Modified = true;
    const std::string question = "T:\\EXAMPLE.CAT was changed by another program. Replace it? (Y/N)";
    Typed("\r");
    Check([&] {
        EXPECT_EQ(Text(1, 23, static_cast<int>(question.size())), question);
        // The question starts in column 1 and has 64 characters, so its last five, "(Y/N)", begin
        // in column 64 - 4 = 60.
        EXPECT_EQ(AttrAt(static_cast<int>(question.size()) - 4, 23), MenuColors(kBuiltInColors) | 0x80)
            << "(Y/N) blinks";
    });
    Typed("x");  // no answer
    Typed("n");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Cancelled);
    EXPECT_EQ(HostRead("EXAMPLE.CAT"), other);
    EXPECT_TRUE(Catalog.Modified);
    ExpectBoxCleared();

    Typed("\r");
    Check([&] { EXPECT_EQ(Text(1, 23, static_cast<int>(question.size())), question); });
    Typed("y");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
    EXPECT_EQ(HostRead("EXAMPLE.CAT"), kExampleCatalog);
    EXPECT_FALSE(Catalog.Modified);

    Typed("\r");  // the file is as this catalog last wrote it: no question
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(CatalogCommandsTest, WhatCountsAsChangedByAnotherProgram) {
    // A new catalog whose file another program made in the meantime.
    Typed("t:\\new.cat\ry");
    // No file exists at this point, and Read remembers the accepted name with an empty identity. A
    // file that turns up later under the name therefore counts as changed by someone else.
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    WrittenByAnother(tree_, "NEW.CAT", kExampleCatalog);
    Typed("\r");
    Check([&] { EXPECT_EQ(Text(1, 23, 13), "T:\\NEW.CAT wa"); });
    Typed("\x1b");  // Esc answers as N does
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Cancelled);
    EXPECT_EQ(HostRead("NEW.CAT"), kExampleCatalog);

    // Not the catalog's file, or no longer there: written without a question.
    Typed("t:\\else.cat\r");
    HostWrite("ELSE.CAT", "x");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
    LoadExample();
    // With the file gone there is nothing to compare or to replace, so Write goes straight to
    // creating it.
    std::filesystem::remove(tree_ / "EXAMPLE.CAT");
    Typed("\r");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
    EXPECT_EQ(HostRead("EXAMPLE.CAT"), kExampleCatalog);
    EXPECT_EQ(KeysLeft(), 0u);
}

// At the save prompt, N to the question calls the Write off as Esc in its box does:
// the command that asked goes on, the changes unsaved.
TEST_F(CatalogCommandsTest, NToTheQuestionAtTheSavePromptGoesOnUnsaved) {
    LoadExample();
    WrittenByAnother(tree_, "EXAMPLE.CAT", "other");
    Catalog.Modified = true;
    // The three keys answer three questions in turn: y the save prompt, Enter the name box with
    // its default, n the question about the changed file.
    Typed("y\rn");
    EXPECT_TRUE(ConfirmSaveChanges(kBuiltInColors, Catalog, kX, kY));
    EXPECT_TRUE(Catalog.Modified);
    EXPECT_EQ(HostRead("EXAMPLE.CAT"), "other");
}

// A file read in part (damaged, truncated, too big) is kept before the first Write
// over it; the message says where.
TEST_F(CatalogCommandsTest, AnUnreadableCatalogIsKeptBeforeTheFirstWriteOverIt) {
    // One way for a Read to fall short. A memory of 0 leaves the heap budget alone; 322 + 3 *
    // kNodeBytes makes the Read itself run out.
    struct Case {
        const char* what;
        std::string bytes;
        std::string keys;  // after the name: the keys the Read's messages take
        std::int64_t memory = 0;
    };
    const Case cases[] = {
        {"truncated", CrLf({"24 5 0 FTTV:", "0 0 0 FFT"}), "x"},
        {"^Z inside", CrLf({"24 5 0 FFFV:"}) + "\x1a" + CrLf({"24 5 0 FFFW:"}), "x"},
        {"cut in its last line", "24 5 0 FTTV:\r\n0 0 0 FF", "x"},
        {"a bad number", CrLf({"24 5 0 FTTV:", "0 0 zero TFT"}), "x"},
        {"too big for the heap", CrLf({"24 5 0 FTFV:", "24 5 0 FTFW:", "24 5 0 FFFX:"}), "x",
         322 + 3 * plat::kNodeBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCatalog(Catalog, Defaults.CatFilename);
        // A copy from the case before would hide that this one made none.
        std::filesystem::remove(tree_ / "BAD.BAK");
        HostWrite("BAD.CAT", c.bytes);
        // The text names its case, so a companion copy left by an earlier case cannot pass for
        // this one's. It only has to come through the copying unchanged.
        const std::string companion = std::string("the long names of ") + c.what + "\n";
        HostWrite("BAD.CAT.DXI", companion);
        if (c.memory != 0) plat::SetMemAvail(c.memory);
        Typed("t:\\bad.cat\r" + c.keys);
        ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
        // The budget is restored once the Read has met it, so that the Write does not run short as
        // well.
        plat::SetMemAvail(plat::kDefaultHeapBudget);
        Catalog.Modified = true;

        // The name is typed in full, because a Read that was thrown away has put the default name
        // back. The damaged file is still remembered as unreadable then, and must be kept all the
        // same.
        Typed("T:\\BAD.CAT\r");
        Check([&] {
            EXPECT_EQ(Row(23).substr(0, 79), Blank(21) + "Unreadable catalog kept as T:\\BAD.BAK" + Blank(21));
        });
        Typed("x");
        EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
        EXPECT_EQ(HostRead("BAD.BAK"), c.bytes);
        EXPECT_EQ(HostRead("BAD.BAK.DXI"), companion);  // the copy keeps its companion
        const std::string written = HostRead("BAD.CAT");
        // The new file has to differ from the damaged one, or the check after the second Write
        // could not tell a backup left alone from one made again.
        EXPECT_NE(written, c.bytes);

        Catalog.Modified = true;  // the next Write is an ordinary one
        Typed("T:\\BAD.CAT\r");
        EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
        EXPECT_EQ(HostRead("BAD.BAK"), c.bytes);
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

// A catalog kept though not read whole is told after the Read box, before a Write
// can save the loss; a long name by its last part.
TEST_F(CatalogCommandsTest, ACatalogCutShortIsToldAfterTheReadBox) {
    const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF";
    std::filesystem::create_directories(tree_ / deep);
    struct Case {
        std::string file, keys, notice;
    };
    const Case cases[] = {
        {"CUT.CAT", "t:\\cut.cat\r", "T:\\CUT.CAT is cut short: what was read is kept"},
        {deep + "/CUT.CAT", "\r", "CUT.CAT is cut short: what was read is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HostWrite(c.file, "24 5 0 FFTV:\r\n0 0 0 TFT\r\nV:\r\n32 1 1 FFFA.T");
        std::string name = "T:\\" + c.file;
        std::replace(name.begin(), name.end(), '/', '\\');
        // The deep name reaches the Read as the default, taken with Enter, and is not typed.
        Defaults.CatFilename = name;
        Typed(c.keys);
        Check([&] {
            std::string row = Row(23);
            EXPECT_NE(row.find(c.notice), std::string::npos) << row;
        });
        Typed("x");
        ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
        EXPECT_EQ(KeysLeft(), 0u);
        // The last record, FFFA.T, has no line end and is left out of the tree, while the records
        // before it are kept.
        EXPECT_EQ(Dump(Catalog.Root), "V:(24,5,0){(0,0,0)\"V:\"}");
    }
}

TEST_F(CatalogCommandsTest, AWholeCatalogIsNotKept) {
    LoadExample();
    Catalog.Modified = true;
    Typed("\r");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
    EXPECT_FALSE(HostExists("EXAMPLE.BAK"));
    EXPECT_EQ(KeysLeft(), 0u);
}

// The extension is replaced in the last part of the path, so the dot in DIR.X does not count. A
// name that already ends in .BAK gets .BK1, since its copy would otherwise land on the file
// itself.
TEST_F(CatalogCommandsTest, BackupNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"CATALOG.CAT", "CATALOG.BAK"},           {"t:\\Out.cat", "t:\\Out.BAK"}, {"CATALOG", "CATALOG.BAK"},
        {"T:\\DIR.X\\CAT", "T:\\DIR.X\\CAT.BAK"}, {"OLD.BAK", "OLD.BK1"},         {"a:x.bak", "a:x.BK1"},
    };
    for (const auto& [name, backup] : cases) EXPECT_EQ(BackupName(name), backup) << name;
}

// A backup that cannot be made calls the Write off: the file is not written over.
TEST_F(CatalogCommandsTest, AFailedBackupCallsTheWriteOff) {
    HostWrite("BAD.CAT", CrLf({"24 5 0 FTTV:"}));
    Typed("t:\\bad.cat\rx");  // x: the notice that the file is cut short
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    // The directory occupies the name BackupName gives for BAD.CAT, so the copy fails before the
    // catalog file is opened for writing.
    tree_.Dir("BAD.BAK");  // a directory in the way
    Catalog.Modified = true;
    Typed("t:\\bad.cat\r");
    Check([&] { EXPECT_EQ(Row(23).substr(0, 79), Blank(33) + "ACCESS DENIED" + Blank(33)); });
    Typed("x");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Failed);
    EXPECT_EQ(HostRead("BAD.CAT"), CrLf({"24 5 0 FTTV:"}));
    EXPECT_TRUE(Catalog.Modified);
}

// A link planted at the .BAK name, in a directory others may write (group-writable,
// not sticky): the copy replaces the link, never the file it points at.
TEST_F(CatalogCommandsTest, TheBackupReplacesAPlantedLinkNotItsTarget) {
    HostWrite("BAD.CAT", CrLf({"24 5 0 FTTV:"}));
    Typed("t:\\bad.cat\rx");  // x: the notice that the file is cut short
    ReadCatalog(kBuiltInColors, Catalog, Defaults.CatFilename, kX, kY);
    std::filesystem::permissions(tree_.path(), std::filesystem::perms::group_write, std::filesystem::perm_options::add);
    HostWrite("victim/PASSWD", "keep");
    std::filesystem::create_symlink(tree_ / "victim/PASSWD", tree_ / "BAD.BAK");
    Catalog.Modified = true;
    Typed("t:\\bad.cat\r");
    Typed("x");  // the notice that the unreadable file was kept
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Written);
    // Had the copy been written through the link, this file would hold the catalog's bytes.
    EXPECT_EQ(HostRead("victim/PASSWD"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(tree_ / "BAD.BAK"));
    EXPECT_EQ(HostRead("BAD.BAK"), CrLf({"24 5 0 FTTV:"}));
}

// While another program holds the catalog's lock file, Write waits and says who
// holds it; Esc calls the Write off as Esc in the Write box does.
TEST_F(CatalogCommandsTest, WriteWaitsWhileAnotherHoldsTheLockAndEscCancels) {
    LoadExample();
    Catalog.Modified = true;
    HostWrite("EXAMPLE.LCK", "");
    // A flock lock belongs to the open file and not to the process, so one held here shuts out the
    // Write's lock in the same program.
    plat::FileLock other(tree_ / "EXAMPLE.LCK", "dexlo add");
    ASSERT_EQ(other.Try(), plat::LockState::Held);
    const std::string before = HostRead("EXAMPLE.CAT");
    Typed("\r");
    // The Esc is set for 5000 ms, so that it arrives while Write is waiting for the lock and not
    // as an answer to the name box.
    console_->PushAt(std::chrono::milliseconds(5000), "\x1b");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Cancelled);
    EXPECT_EQ(HostRead("EXAMPLE.CAT"), before);
    EXPECT_TRUE(Catalog.Modified);
    EXPECT_EQ(KeysLeft(), 0u);
    ExpectBoxCleared();
}

// Rows 23 and 24 while Write waits; once the holder lets go the file is written and
// the lock released.
TEST_F(CatalogCommandsTest, WriteGoesOnOnceTheLockIsFree) {
    LoadExample();
    Catalog.Modified = true;
    // The first line of the lock file tells the pid, the host and the program of the holder, and
    // the waiting message is made from these.
    HostWrite("EXAMPLE.LCK", "4242 far.example.org dexlo add\n");
    // The stub captures nothing and reaches these as statics. They outlive the test, so they are
    // cleared by hand in case it is run again in the same process.
    static int looks;
    static std::string row23, row24;
    looks = 0;
    row23.clear();
    row24.clear();
    // Stands in for flock: the first three tries find the lock taken, the fourth gets it.
    // Unlocking succeeds and is not counted. The rows are copied at the third try, when the
    // waiting message has been drawn.
    plat::SetFlockForTests([](int, int operation) {
        if ((operation & LOCK_UN) != 0) return 0;
        if (++looks < 4) {
            if (looks == 3) {
                row23 = plat::ScreenRow(23);
                row24 = plat::ScreenRow(24);
            }
            // This is how flock reports, when told not to block, that another holds the lock.
            errno = EWOULDBLOCK;
            return -1;
        }
        return 0;
    });
    Typed("\r");
    const WriteOutcome outcome = WriteCatalog(kBuiltInColors, Catalog, kX, kY);
    plat::SetFlockForTests(nullptr);
    EXPECT_EQ(outcome, WriteOutcome::Written);
    EXPECT_FALSE(Catalog.Modified);
    EXPECT_EQ(
        row23,
        std::string(CentredMessage("T:\\EXAMPLE.CAT is being written by dexlo add (pid 4242 on far.example.org)")));
    // Index 19 of the row is column 20, and the text has 27 characters.
    EXPECT_EQ(row24.substr(19, 27), "Waiting...  <ESC> to cancel");
    // Once the lock is taken the file names its new holder: the line ends in "dexlo" and no longer
    // in "dexlo add".
    EXPECT_NE(HostRead("EXAMPLE.LCK").find(" dexlo\n"), std::string::npos) << "the screen named as holder";
}

// A lock file that cannot serve (here a directory at its name) refuses the Write:
// the catalog stays unsaved and the old file as it was.
TEST_F(CatalogCommandsTest, AnUnusableLockFileRefusesTheWrite) {
    // This is a failure and not a cancelled Write, a difference that matters at the save prompt:
    // there a failed Write calls off the command that would discard the catalog.
    LoadExample();
    Catalog.Modified = true;
    tree_.Dir("EXAMPLE.LCK");
    const std::string before = HostRead("EXAMPLE.CAT");
    Typed("\r");
    Check([&] {
        EXPECT_EQ(Row(23).substr(0, 79),
                  std::string(CentredMessage("EXAMPLE.LCK cannot be used as a lock: not saved")).substr(0, 79));
    });
    Typed("x");
    EXPECT_EQ(WriteCatalog(kBuiltInColors, Catalog, kX, kY), WriteOutcome::Failed);
    EXPECT_EQ(HostRead("EXAMPLE.CAT"), before);
    EXPECT_TRUE(Catalog.Modified);
    EXPECT_EQ(KeysLeft(), 0u);
}

}  // namespace
