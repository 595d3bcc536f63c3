/*
 * Checks path parsing, directory changes and the drive table through the public calls, against
 * real temporary directories. The DosDrive tests start with such a tree mounted as D: and get the
 * default table back afterwards. The DosDrives tests use no fixture, so they call ResetDrives
 * themselves before relying on the table. Results are compared as DOS numbers, and GetDir then
 * shows whether the state moved or stayed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/dos_fixture_test.h"

namespace {

using namespace plat::dos;

// The result is dropped because the text is what gets compared; 0 asks for the current drive.
std::string Dir(int drive = 0) {
    Str80 d;
    (void)GetDir(drive, d);
    return d.str();
}

// Each row first goes to its own start, so rows do not depend on each other. The failing rows
// expect the start directory back, which shows that a failed ChDir changes nothing.
TEST_F(DosDrive, PathResolutionTable) {
    tree.Dir("Program Files/Sub Dir");
    tree.Dir("docs/old");
    tree.Dir("a/b/c");
    tree.File("docs/readme.txt");
    struct Case {
        const char* start;  // made current first
        const char* path;
        int code;
        const char* after;  // GetDir of the current drive afterwards
    } cases[] = {
        {"D:\\", "docs", 0, "D:\\DOCS"},
        {"D:\\", "DOCS\\OLD", 0, "D:\\DOCS\\OLD"},
        {"D:\\", "/docs/old/", 0, "D:\\DOCS\\OLD"},
        {"D:\\", "d:docs", 0, "D:\\DOCS"},
        {"D:\\", "Program Files", 0, "D:\\PROGRA~1"},
        {"D:\\", "progra~1\\sub dir", 0, "D:\\PROGRA~1\\SUBDIR~1"},
        {"D:\\A\\B\\C", "..", 0, "D:\\A\\B"},
        {"D:\\A\\B\\C", "..\\..\\..\\..\\..", 0, "D:\\"},
        {"D:\\A\\B\\C", "\\", 0, "D:\\"},
        {"D:\\A\\B\\C", ".\\.", 0, "D:\\A\\B\\C"},
        {"D:\\A\\B", "\\a\\..\\docs", 0, "D:\\DOCS"},
        {"D:\\A", "..\\..\\..\\etc", 3, "D:\\A"},  // the root stays the root
        {"D:\\", "nothing", 3, "D:\\"},
        {"D:\\", "docs\\readme.txt", 3, "D:\\"},  // a file is not a directory
        {"D:\\", "doc?", 3, "D:\\"},
        {"D:\\", "\x1B", 3, "D:\\"},
        {"D:\\DOCS", "", 0, "D:\\DOCS"},  // an empty path changes nothing
    };
    for (const Case& c : cases) {
        ASSERT_EQ(plat::dos::Number(ChDir(c.start)), 0) << c.start;
        EXPECT_EQ(plat::dos::Number(ChDir(c.path)), c.code) << c.path;
        EXPECT_EQ(Dir(), c.after) << c.path;
    }
}

TEST_F(DosDrive, EachDriveKeepsItsCurrentDirectory) {
    tree.Dir("one/two");
    TempTree other;
    other.Dir("x");
    ASSERT_TRUE(MountDrive('E', other.path()));
    ASSERT_EQ(plat::dos::Number(ChDir("D:\\ONE\\TWO")), 0);
    ASSERT_EQ(plat::dos::Number(ChDir("E:X")), 0);
    // CurrentDrive counts from 0 and GetDir from 1, so 4 is E: here and D: in the next check.
    EXPECT_EQ(CurrentDrive(), 4);
    EXPECT_EQ(Dir(4), "D:\\ONE\\TWO");
    EXPECT_EQ(Dir(5), "E:\\X");
    ASSERT_EQ(plat::dos::Number(ChDir("D:")), 0);  // the letter alone only changes the drive
    EXPECT_EQ(CurrentDrive(), 3);
    EXPECT_EQ(Dir(), "D:\\ONE\\TWO");
    ASSERT_EQ(plat::dos::Number(ChDir("..")), 0);
    EXPECT_EQ(Dir(), "D:\\ONE");
    EXPECT_EQ(Dir(5), "E:\\X");
}

TEST_F(DosDrive, PathLongerThanDosAllows) {
    std::string rel, dos = "D:";
    // Nine nested names of eight characters cost nine each with the backslash: eight levels make
    // 72 and fit, the ninth makes 81.
    for (int i = 0; i < 9; ++i) {
        rel += (i ? "/" : "") + std::string("DIRNAME") + char('0' + i);
        dos += "\\DIRNAME" + std::string(1, char('0' + i));
    }
    tree.Dir(rel);
    EXPECT_EQ(plat::dos::Number(ChDir(dos.substr(0, 2 + 8 * 9))), 0);  // 72 characters
    EXPECT_EQ(plat::dos::Number(ChDir(dos)), 3);                       // 81 > 78
    // The refused change leaves the eight-level directory current.
    EXPECT_EQ(Dir(), dos.substr(0, 2 + 8 * 9));
    // This text is over the 127-character limit of SplitDosPath, so it fails before any lookup.
    EXPECT_EQ(plat::dos::Number(ChDir(std::string(200, 'A'))), 3);
}

TEST(DosDrives, DefaultTableIsCOnTheHostRootAtTheWorkingDirectory) {
    ResetDrives();
    EXPECT_EQ(CurrentDrive(), 2);
    EXPECT_TRUE(IsMounted('C'));
    EXPECT_FALSE(IsMounted('A'));
    std::string host;
    ASSERT_TRUE(CurrentHostDir(host));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Holds when the tests run from a directory that DOS can name within its length limit;
    // otherwise C: starts at its root.
    EXPECT_EQ(host, cwd);
}

// Tells two failures apart: a letter with no mount gives 15, a letter mounted on a missing
// directory gives 152.
TEST(DosDrives, InvalidDriveAndNotReady) {
    ResetDrives();
    EXPECT_EQ(plat::dos::Number(ChDir("Q:\\")), 15);
    ASSERT_TRUE(MountDrive('Q', "/nonexistent/dexlo/drive"));
    EXPECT_EQ(plat::dos::Number(ChDir("Q:\\")), 152);
    SearchRec rec;
    EXPECT_EQ(plat::dos::Number(FindFirst("Q:\\*.*", 0x12, rec)), 152);
    EXPECT_EQ(plat::dos::Number(FindFirst("R:\\*.*", 0x12, rec)), 15);
    std::uint64_t free = 0;
    // Drive numbers count from 1 here, so 17 is Q:, mounted but not ready, and 18 is R:, not
    // mounted.
    EXPECT_EQ(plat::dos::Number(GetFreeClusters(17, free)), 152);
    EXPECT_EQ(plat::dos::Number(GetFreeClusters(18, free)), 15);
    ResetDrives();
}

TEST(DosDrives, DriveItems) {
    ResetDrives();
    TempTree t;
    std::string error;
    // Covers a lower-case letter, an empty item between two semicolons, and a directory that does
    // not exist yet, which still mounts.
    EXPECT_TRUE(MountDriveList("e=" + t.path() + ";;F=" + t.path() + "/missing", error));
    EXPECT_TRUE(IsMounted('E'));
    EXPECT_TRUE(IsMounted('F'));
    EXPECT_FALSE(MountDriveSpec("EE=/tmp", error));
    EXPECT_FALSE(MountDriveSpec("1=/tmp", error));
    EXPECT_FALSE(MountDriveSpec("G=", error));
    // A directory that appears after mounting is used once it is there.
    ASSERT_EQ(plat::dos::Number(ChDir("F:\\")), 152);
    // Creating the sub directory brings the missing mount root into being too, and F: works
    // without being mounted again.
    t.Dir("missing/sub");
    EXPECT_EQ(plat::dos::Number(ChDir("F:\\SUB")), 0);
    ResetDrives();
}

// A failed ChDir must not make the following, unrelated calls fail: the file is created and closed
// and the next ChDir succeeds.
TEST_F(DosDrive, AFailureHoldsNothingBack) {
    tree.Dir("sub");
    ASSERT_EQ(plat::dos::Number(ChDir("D:\\")), 0);
    EXPECT_EQ(plat::dos::Number(ChDir("nothere")), 3);
    EXPECT_EQ(Dir(), "D:\\");
    plat::dos::TextFile f;
    EXPECT_EQ(plat::dos::Number(f.Create("new.txt")), 0);
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);
    EXPECT_EQ(plat::dos::Number(ChDir("sub")), 0);
    EXPECT_EQ(Dir(), "D:\\SUB");
}

}  // namespace
