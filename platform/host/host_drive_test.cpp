/*
 * Checks through DOS calls that a host directory mounted as a drive behaves like a DOS disk. The
 * tests make files, links and directories in the fixture's tree, which D: shows, then search, open
 * or change directory by DOS paths and compare the result numbers. Writes go the other way:
 * through DosFile, then checked on the host. C: is the host's root. Order matters in several
 * tests: a directory is read or entered first and changed on the host afterwards, so that a stale
 * answer would show.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/cp437_names.h"
#include "platform/dos/dos_fixture_test.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/dos_api/dos_file.h"
#include "platform/host/host_mounts.h"

namespace {

using namespace plat::dos;

struct Found {
    std::uint8_t attr;
    std::uint16_t date;
    std::uint64_t size;
};

// Runs a search to its end and keys the results by short name. The first result other than Ok ends
// the loop, so a missing directory looks the same as no match: an empty map. Tests that need the
// difference call FindFirst themselves.
std::map<std::string, Found> Search(const std::string& pattern, std::uint8_t attr) {
    std::map<std::string, Found> out;
    SearchRec rec;
    for (plat::dos::Result r = FindFirst(pattern, attr, rec); r == plat::dos::Result::Ok; r = FindNext(rec)) {
        out[rec.Name.str()] = Found{rec.Attr, rec.Date, rec.Size};
    }
    return out;
}

void SetMtime(const std::string& path, time_t t) {
    timeval tv[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(lutimes(path.c_str(), tv), 0);
}

// Packs a date as DOS does: years since 1980 in the top seven bits, then four bits of month and
// five of day. 31 December 1999 is (19 << 9) | (12 << 5) | 31 = 10143. Seven bits reach 127, hence
// the last year is 2107.
constexpr std::uint16_t DosDate(int y, int m, int d) { return std::uint16_t(((y - 1980) << 9) | (m << 5) | d); }

TEST_F(DosDrive, SearchAttributesAndNames) {
    tree.File("plain.txt", "12345");
    tree.File(".hidden");
    tree.File("Long File Name.txt");
    tree.Dir("sub/inner");
    tree.File("sub/x.zip");
    auto plain = Search("D:\\*.*", 0);
    // The two are plain.txt and the long name; without their bits in the search attribute, .hidden
    // and sub stay out. The count comes before the lookups, since [] on a map adds an entry for a
    // missing name.
    EXPECT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain["PLAIN.TXT"].attr, attr::Archive);
    EXPECT_EQ(plain["PLAIN.TXT"].size, 5u);
    EXPECT_TRUE(plain.count("LONGFI~1.TXT"));

    auto all = Search("D:\\*.*", attr::Hidden | attr::Directory);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all[".HIDDEN"].attr, attr::Archive | attr::Hidden);
    EXPECT_EQ(all["SUB"].attr, attr::Directory);
    EXPECT_EQ(Search("D:\\*.*", attr::Directory).count(".HIDDEN"), 0u);

    // Below the root "." and ".." come first; patterns are DOS's 8.3 patterns.
    auto sub = Search("D:\\SUB\\*.*", attr::Directory);
    EXPECT_EQ(sub.size(), 4u);
    EXPECT_TRUE(sub.count(".") && sub.count(".."));
    EXPECT_EQ(Search("D:\\SUB\\*.ZIP", 0).size(), 1u);
    EXPECT_EQ(Search("D:\\SUB\\?.Z*", 0).size(), 1u);
    EXPECT_EQ(Search("D:\\SUB\\*", 0).size(), 0u);  // no dot: only names without an extension

    SearchRec rec;
    EXPECT_EQ(plat::dos::Number(FindFirst("D:\\*.ARC", 0, rec)), 18);
    EXPECT_EQ(plat::dos::Number(FindFirst("D:\\none.txt", 0, rec)), 2);
    EXPECT_EQ(plat::dos::Number(FindFirst("D:\\nodir\\*.*", 0, rec)), 3);
    EXPECT_EQ(plat::dos::Number(FindNext(rec)), 18);
}

// A search for one name, which a host drive answers by looking the name up, finds what
// the search of the whole directory finds under that name, and nothing else: by short
// name only, with the attributes asked for, with its long name, also for a file that
// came after the directory was last read.
TEST_F(DosDrive, ASearchForOneNameFindsWhatTheWholeListingGives) {
    tree.File("plain.txt", "12345");
    tree.File(".hidden");
    tree.File("Long File Name.txt", "abc");
    tree.Dir("sub");
    struct Case {
        const char* name;
        std::uint8_t attr;
    };
    for (const Case c : {Case{"PLAIN.TXT", 0}, Case{"plain.txt", 0}, Case{"LONGFI~1.TXT", 0},
                         Case{"Long File Name.txt", 0}, Case{".HIDDEN", attr::Hidden}, Case{"SUB", 0},
                         Case{"SUB", attr::Directory}, Case{"NONE.TXT", 0}, Case{"PLAIN", 0}}) {
        auto listed = Search("D:\\*.*", c.attr);
        // Upper-casing the long name gives LONG FILE NAME.TXT, which is no key in the listing, as
        // that file is listed as LONGFI~1.TXT. Nothing is left to compare, so the search by long
        // name has to come back empty too. PLAIN likewise must not find PLAIN.TXT.
        std::erase_if(listed, [&](const auto& kv) { return kv.first != plat::names::DosUpper(c.name); });
        const auto one = Search(std::string("D:\\") + c.name, c.attr);
        EXPECT_EQ(one.size(), listed.size()) << c.name;
        for (const auto& [name, found] : listed) {
            ASSERT_TRUE(one.count(name)) << c.name;
            EXPECT_EQ(one.at(name).attr, found.attr);
            EXPECT_EQ(one.at(name).size, found.size);
        }
    }
    SearchRec rec;
    ASSERT_EQ(FindFirst("D:\\LONGFI~1.TXT", 0, rec), plat::dos::Result::Ok);
    EXPECT_EQ(rec.LongName, "Long File Name.txt");
    EXPECT_EQ(FindNext(rec), plat::dos::Result::NoMoreFiles);
    // The name is looked for before the file exists, so that an answer of absence kept from this
    // call would make the next search fail.
    EXPECT_EQ(FindFirst("D:\\LATER.TXT", 0, rec), plat::dos::Result::FileNotFound);
    tree.File("later.txt", "12");
    ASSERT_EQ(FindFirst("D:\\LATER.TXT", 0, rec), plat::dos::Result::Ok);
    EXPECT_EQ(rec.Size, 2u);
}

TEST_F(DosDrive, DatesSizesAndSpecialFiles) {
    tree.File("old.txt");
    tree.File("new.txt");
    tree.File("mid.txt");
    // Both times lie outside what a DOS date can hold: the first is before 1980, the second after
    // 2107. The search has to return the nearest date that fits, not a year wrapped in seven bits.
    SetMtime(tree / "old.txt", 0);              // 1970
    SetMtime(tree / "new.txt", 4'500'000'000);  // 2112
    struct tm tm {};
    tm.tm_year = 1999 - 1900, tm.tm_mon = 11, tm.tm_mday = 31, tm.tm_hour = 12, tm.tm_isdst = -1;
    SetMtime(tree / "mid.txt", mktime(&tm));
    {
        int fd = open((tree / "big.dat").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // The size is 5368709127 bytes, more than 32 bits hold; cut to 32 bits it would read
        // 1073741831.
        ASSERT_EQ(ftruncate(fd, (5LL << 30) + 7), 0);  // sparse
        close(fd);
    }
    // Opening a FIFO for reading blocks until a writer comes, so a drive that opened this one on
    // the strength of its name would hang the test.
    ASSERT_EQ(mkfifo((tree / "x.zip").c_str(), 0644), 0);
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sockPath = tree / "s.sck";
    // sun_path has a fixed size. Asking for less than that size leaves room for the closing zero,
    // which the cleared addr already holds; with a longer path the socket steps are skipped.
    if (sockPath.size() < sizeof addr.sun_path) {
        std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
        (void)bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);  // no socket: none is listed
    }
    ASSERT_EQ(symlink("loop.lnk", (tree / "loop.lnk").c_str()), 0);
    ASSERT_EQ(symlink("old.txt", (tree / "link.txt").c_str()), 0);

    auto f = Search("D:\\*.*", 0x16);
    // Closing the socket leaves its name in the directory, so the open of S.SCK below still meets
    // it.
    close(s);
    EXPECT_EQ(f["OLD.TXT"].date, DosDate(1980, 1, 1));
    EXPECT_EQ(f["NEW.TXT"].date, DosDate(2107, 12, 31));
    EXPECT_EQ(f["MID.TXT"].date, DosDate(1999, 12, 31));
    EXPECT_EQ(f["BIG.DAT"].size, (5ULL << 30) + 7);
    EXPECT_EQ(f["X.ZIP"].size, 0u);
    EXPECT_EQ(f["LINK.TXT"].attr, attr::Archive);  // a link to a file is that file
    EXPECT_TRUE(f.count("LOOP.LNK"));

    // Nothing special is ever opened, so nothing blocks.
    DosFile file;
    EXPECT_EQ(plat::dos::Number(file.Open("D:\\X.ZIP")), 5);
    EXPECT_EQ(plat::dos::Number(file.Open("D:\\LOOP.LNK")), 5);
    if (f.count("S.SCK")) {
        EXPECT_EQ(plat::dos::Number(file.Open("D:\\S.SCK")), 5);
    }
    EXPECT_EQ(plat::dos::Number(file.Open("D:\\LINK.TXT")), 0);
    (void)file.Close();
    // A file removed between the search and the open.
    unlink((tree / "mid.txt").c_str());
    EXPECT_EQ(plat::dos::Number(file.Open("D:\\MID.TXT")), 2);
}

TEST_F(DosDrive, LinkedDirectoriesAndPseudoFileSystemsAreNotEntered) {
    tree.Dir("real/deeper");
    ASSERT_EQ(symlink("real", (tree / "linkdir").c_str()), 0);
    ASSERT_EQ(symlink(".", (tree / "self").c_str()), 0);
    auto f = Search("D:\\*.*", attr::Directory);
    EXPECT_EQ(f["LINKDIR"].attr, attr::Directory);
    EXPECT_EQ(f["SELF"].attr, attr::Directory);
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\LINKDIR")), 5);
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\SELF\\SELF")), 5);
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\REAL\\DEEPER")), 0);
    EXPECT_EQ(plat::dos::Number(ChDir("C:\\PROC")), 5);
    EXPECT_EQ(plat::dos::Number(ChDir("C:\\SYS")), 5);
}

// Typed paths pass through a pseudo file system on their way to a real one below it
// (/dev to /dev/shm); a walk never ends in one, and the scan, which enters one
// directory at a time, never enters it.
TEST_F(DosDrive, PathsPassThroughPseudoFileSystemsTheScanDoesNotEnter) {
    std::string dir = "/dev/shm/dexlo-XXXXXX";
    // The order matters: mkdtemp runs once the first two checks have passed, and it replaces the
    // X's in dir with the name it made.
    if (!plat::OnPseudoFileSystem("/dev") || access("/dev/shm", W_OK) != 0 || mkdtemp(dir.data()) == nullptr)
        GTEST_SKIP() << "no pseudo /dev with a /dev/shm to write";
    std::ofstream(dir + "/C1M.CAT") << "x";
    const std::string name = dir.substr(9);
    DosFile file;
    EXPECT_EQ(plat::dos::Number(file.Open("C:\\DEV\\SHM\\" + name + "\\C1M.CAT")), 0);
    (void)file.Close();
    EXPECT_EQ(plat::dos::Number(ChDir("C:\\DEV\\SHM\\" + name)), 0);
    EXPECT_EQ(plat::dos::Number(ChDir("..\\..")), 5) << "ends in /dev";
    EXPECT_EQ(plat::dos::Number(ChDir("C:\\DEV")), 5);
    EXPECT_EQ(plat::dos::Number(ChDir("C:\\DEV\\SHM\\..")), 5);
    Dir root, sub;
    ASSERT_EQ(plat::dos::Number(OpenDir("C:\\", root)), 0);
    // Enter takes a single step, so DEV is where it ends and is refused, though the typed path
    // above passed through it.
    EXPECT_EQ(plat::dos::Number(root.Enter("DEV", sub)), 5);
    std::filesystem::remove_all(dir);
}

// What one DOS call learnt of a directory is looked at again by the next: a directory
// entered once and then replaced by a link is not entered.
TEST_F(DosDrive, EachCallLooksAgainAtWhatItEnters) {
    tree.Dir("sub");
    tree.Dir("other");
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\SUB")), 0);
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\")), 0);
    ASSERT_EQ(rmdir((tree / "sub").c_str()), 0);
    ASSERT_EQ(symlink("other", (tree / "sub").c_str()), 0);
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\SUB")), 5);
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\OTHER")), 0);
}

// The current directory is held by its host path: a sibling made since never takes
// its alias, and once it is renamed away the next use fails instead of going to
// whichever directory has the alias now.
TEST_F(DosDrive, CurrentDirectoryKeepsItsAliasAndIsNotFollowedElsewhere) {
    tree.Dir("longname-zz");
    ASSERT_EQ(plat::dos::Number(ChDir("D:\\longname-zz")), 0);
    // longname-aa sorts before longname-zz, so handing out aliases by order alone could give it
    // LONGNA~1. ChDir has tied that alias to longname-zz, and the newcomer gets LONGNA~2.
    tree.Dir("longname-aa");
    auto dirs = Search("D:\\*.*", attr::Directory);
    EXPECT_TRUE(dirs.count("LONGNA~1") && dirs.count("LONGNA~2"));
    DosFile file;
    ASSERT_EQ(plat::dos::Number(file.Create("D:X.CAT")), 0);
    ASSERT_EQ(plat::dos::Number(file.Close()), 0);
    EXPECT_TRUE(std::ifstream(tree / "longname-zz/X.CAT").good());
    EXPECT_FALSE(std::ifstream(tree / "longname-aa/X.CAT").good());

    ASSERT_EQ(rename((tree / "longname-zz").c_str(), (tree / "renamed").c_str()), 0);
    EXPECT_EQ(plat::dos::Number(file.Create("D:Y.CAT")), 3);
    EXPECT_FALSE(std::ifstream(tree / "longname-aa/Y.CAT").good());
    EXPECT_FALSE(std::ifstream(tree / "renamed/Y.CAT").good());
    Str80 dir;
    ASSERT_EQ(plat::dos::Number(GetDir(4, dir)), 0);
    EXPECT_EQ(dir, "D:\\LONGNA~1");
    EXPECT_EQ(Search("D:\\LONGNA~1\\*.*", 0).size(), 0u) << "the alias stays with the name that is gone";
    EXPECT_EQ(Search("D:\\LONGNA~2\\*.*", attr::Directory).size(), 2u) << "longname-aa, with . and ..";
}

// Root may write to a file whatever its mode bits say, so the host's own check would let these
// opens through. The drive has to go by the mode: 0444 shows as ReadOnly. Reading the text back
// shows that the refused Create did not empty the file.
TEST_F(DosDrive, ReadOnlyAttributeRefusesWritingEvenForRoot) {
    tree.File("ro.txt", "keep");
    chmod((tree / "ro.txt").c_str(), 0444);
    EXPECT_EQ(Search("D:\\RO.TXT", 0)["RO.TXT"].attr, attr::Archive | attr::ReadOnly);
    DosFile f;
    EXPECT_EQ(plat::dos::Number(f.Open("D:\\RO.TXT", FileMode::ReadWrite)), 5);
    EXPECT_EQ(plat::dos::Number(f.Open("D:\\RO.TXT", FileMode::Write)), 5);
    EXPECT_EQ(plat::dos::Number(f.Create("D:\\ro.txt")), 5);
    ASSERT_EQ(plat::dos::Number(f.Open("D:\\RO.TXT", FileMode::Read)), 0);
    char buf[8];
    std::uint32_t got = 0;
    EXPECT_EQ(plat::dos::Number(f.BlockRead(buf, sizeof buf, got)), 0);
    EXPECT_EQ(std::string(buf, got), "keep");
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);
}

TEST_F(DosDrive, BlockFileOpenSeekReadWriteSize) {
    tree.File("data.bin", "0123456789");
    DosFile f;
    ASSERT_EQ(plat::dos::Number(f.Open("D:\\data.bin", FileMode::ReadWrite)), 0);
    std::uint64_t size = 0;
    EXPECT_EQ(plat::dos::Number(f.FileSize(size)), 0);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(plat::dos::Number(f.Seek(8)), 0);
    char buf[4];
    std::uint32_t got = 0;
    EXPECT_EQ(plat::dos::Number(f.BlockRead(buf, 4, got)), 0);
    EXPECT_EQ(std::string(buf, got), "89");  // short at the end, without an error
    EXPECT_EQ(plat::dos::Number(f.Seek(0)), 0);
    EXPECT_EQ(plat::dos::Number(f.BlockWrite("AB", 2)), 0);
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);
    std::ifstream in(tree / "data.bin");
    std::string s;
    in >> s;
    EXPECT_EQ(s, "AB23456789");
    EXPECT_EQ(plat::dos::Number(f.BlockRead(buf, 1, got)), 103);
}

TEST_F(DosDrive, CreateKeepsTheNameAndRefusesWhatDosDoesNotAllow) {
    DosFile f;
    ASSERT_EQ(plat::dos::Number(f.Create("D:\\Catalog.cat")), 0);
    ASSERT_EQ(plat::dos::Number(f.BlockWrite("x", 1)), 0);
    ASSERT_EQ(plat::dos::Number(f.Close()), 0);
    EXPECT_EQ(access((tree / "Catalog.cat").c_str(), F_OK), 0);
    // The same name in other case replaces that file, not a second one.
    ASSERT_EQ(plat::dos::Number(f.Create("D:\\CATALOG.CAT")), 0);
    ASSERT_EQ(plat::dos::Number(f.Close()), 0);
    EXPECT_NE(access((tree / "CATALOG.CAT").c_str(), F_OK), 0);
    // A space, a wildcard, a bar, a control character and a name of dots alone each give 3, while
    // the name of an existing directory gives 5.
    for (const char* bad : {"D:\\my file.cat", "D:\\a*b", "D:\\a|b", "D:\\a\x01", "D:\\..."}) {
        EXPECT_EQ(plat::dos::Number(f.Create(bad)), 3) << bad;
    }
    tree.Dir("adir");
    EXPECT_EQ(plat::dos::Number(f.Create("D:\\adir")), 5);
}

TEST_F(DosDrive, NewFileIsFoundAtOnce) {
    tree.File("a.txt");
    // Reads the directory before the file is made, so a listing kept from here would lack B.TXT in
    // the later search.
    EXPECT_EQ(Search("D:\\*.*", 0).size(), 1u);
    DosFile f;
    ASSERT_EQ(plat::dos::Number(f.Create("D:\\B.TXT")), 0);
    ASSERT_EQ(plat::dos::Number(f.BlockWrite("abc", 3)), 0);
    ASSERT_EQ(plat::dos::Number(f.Close()), 0);
    auto after = Search("D:\\*.*", 0);
    EXPECT_EQ(after.size(), 2u);
    EXPECT_EQ(after["B.TXT"].size, 3u);
    ASSERT_EQ(plat::dos::Number(f.Open("D:\\b.txt")), 0);
    (void)f.Close();
}

TEST_F(DosDrive, FreeSpaceAndLabels) {
    std::uint32_t spc = 0, bps = 0;
    std::uint64_t free = 0;
    ASSERT_EQ(plat::dos::Number(GetAllocInfo(4, spc, bps)), 0);
    ASSERT_EQ(plat::dos::Number(GetFreeClusters(4, free)), 0);
    EXPECT_GT(spc * bps, 0u);
    EXPECT_GT(free, 0u);

    // An extended FCB: 0xFF marks it, five bytes follow, then the attribute at 6, the drive at 7
    // and the 11 characters of the name at 8 to 18. With the volume attribute and eleven question
    // marks the search matches whatever label there is.
    std::uint8_t fcb[kFcbSize] = {0xFF, 0, 0, 0, 0, 0, attr::VolumeId, 4};
    std::fill(fcb + 8, fcb + 19, '?');
    std::uint8_t dta[kFcbSize] = {};
    EXPECT_TRUE(Failed(FcbSearchFirst(fcb, dta)));  // a plain directory has no label
    std::copy_n("NEWLABEL   ", 11, fcb + 8);
    EXPECT_EQ(plat::dos::Number(FcbCreate(fcb)), 5);  // and none can be written
    fcb[7] = 17;
    EXPECT_EQ(plat::dos::Number(FcbCreate(fcb)), 15);
}

TEST_F(DosDrive, LabelOfTheDeviceWhoseRootTheDriveIs) {
    struct stat st {};
    ASSERT_EQ(stat(tree.path().c_str(), &st), 0);
    tree.Dir("by-label");
    std::string node = tree / "dev";
    // The node carries the device number of the file system that holds the tree, which ties a link
    // in by-label to that file system. Making a block device needs privileges, hence the skip.
    if (mknod(node.c_str(), S_IFBLK | 0600, st.st_dev) != 0) GTEST_SKIP() << "no mknod here";
    // The label is in the link's name, with a space and a slash written as \x20 and \x2f. Decoded
    // it is MY DISK/LONGER, 14 characters, of which the 11 that fit are compared below.
    ASSERT_EQ(symlink("../dev", (tree / "by-label/MY\\x20DISK\\x2fLONGER").c_str()), 0);
    char* real = realpath(tree.path().c_str(), nullptr);
    std::string mountinfo = tree / "mountinfo";
    // One line in the form of /proc/self/mountinfo: the device number, / as the root within the
    // file system, and the tree's resolved path as mount point. The stream is a temporary, closed
    // at the end of the statement, so the line is in the file before the search below.
    std::ofstream(mountinfo) << "1 0 " << major(st.st_dev) << ":" << minor(st.st_dev) << " / " << real
                             << " rw - ext4 /dev/x rw\n";
    std::free(real);
    plat::SetMountSourcesForTest(mountinfo, tree / "by-label");
    std::uint8_t fcb[kFcbSize] = {0xFF, 0, 0, 0, 0, 0, attr::VolumeId, 4};
    std::fill(fcb + 8, fcb + 19, '?');
    std::uint8_t dta[kFcbSize] = {};
    EXPECT_EQ(plat::dos::Number(FcbSearchFirst(fcb, dta)), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dta + 8), 11), "MY DISK/LON");
    // A subdirectory of that file system is not its root.
    tree.Dir("sub");
    MountDrive('E', tree / "sub");
    fcb[7] = 5;
    EXPECT_TRUE(Failed(FcbSearchFirst(fcb, dta)));
    plat::SetMountSourcesForTest("", "");
}

}  // namespace
