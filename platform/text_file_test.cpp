/*
 * Exercises Pascal-style text files and their error codes against files in a host directory that
 * the fixture presents as drive D:. A test lays down bytes with tree.File, works on them through
 * TextFile or DosFile under a DOS path, then checks the host side with Slurp and EntriesIn. The
 * reading tests follow how successive calls share one position in the text. The writing tests
 * follow the rule that new content goes to a temporary file and takes the old file's place at a
 * successful Close. Number turns a result into its numeric code, 0 for success.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/dos_fixture_test.h"
#include "platform/host_file.h"

namespace {

using namespace plat::dos;

// Binary mode keeps CR and LF as they are on disk, so the tests can tell the two line ends apart.
// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Hidden names are skipped, which drops "." and "..", but names starting with .dexlo are counted,
// so a temporary file left behind raises the result.
int EntriesIn(const std::string& dir) {
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.' || std::string(e->d_name).rfind(".dexlo", 0) == 0;
    closedir(d);
    return n;
}

TEST_F(DosDrive, ReadsNumbersCharsAndLinesAsPascalDoes) {
    // An entry line as the catalog holds it, once with CR LF and once with LF alone.
    for (const char* eol : {"\r\n", "\n"}) {
        std::string e = eol;
        std::string text = "24  1213952 -5 FFTDISK001:";
        // The text has one full record, a second one with no name after TTT, an empty line and a
        // line of blanks only, the last two being there for SeekEof.
        for (std::string_view part : {e, std::string("0        0 0 TTT"), e, e, std::string("  \t"), e}) text += part;
        tree.File("cat.txt", text);
        TextFile f;
        ASSERT_EQ(plat::dos::Number(f.Open("D:\\CAT.TXT")), 0);
        std::int64_t attr = 0, date = 0;
        double size = 0;
        char sep, c1, c2, c3;
        EXPECT_EQ(plat::dos::Number(f.ReadInteger(attr)), 0);
        EXPECT_EQ(plat::dos::Number(f.ReadReal(size)), 0);
        EXPECT_EQ(plat::dos::Number(f.ReadInteger(date)), 0);
        // A number read skips the blanks in front of it but stops at the blank behind it, so the
        // first character read here is that separator, followed by F, F and T.
        for (char* c : {&sep, &c1, &c2, &c3}) EXPECT_EQ(plat::dos::Number(f.ReadChar(*c)), 0);
        Str12 name;
        // The string read takes what is left of the line, "DISK001:", and stops in front of the
        // line end; without the ReadLn below, the next field would still be looked for here.
        EXPECT_EQ(plat::dos::Number(f.ReadString(name)), 0);
        EXPECT_TRUE(f.Eoln());
        EXPECT_EQ(plat::dos::Number(f.ReadLn()), 0);
        EXPECT_EQ(attr, 24);
        EXPECT_EQ(size, 1213952.0);
        EXPECT_EQ(date, -5);
        EXPECT_EQ(std::string({sep, c1, c2, c3}), " FFT");
        EXPECT_EQ(name, "DISK001:");
        // SeekEof may skip blanks and line ends while it looks for more text, which does no harm
        // before a number read, as that skips them too.
        EXPECT_FALSE(f.SeekEof());
        EXPECT_EQ(plat::dos::Number(f.ReadInteger(attr)), 0);
        EXPECT_EQ(plat::dos::Number(f.ReadReal(size)), 0);
        EXPECT_EQ(plat::dos::Number(f.ReadInteger(date)), 0);
        for (char* c : {&sep, &c1, &c2, &c3}) EXPECT_EQ(plat::dos::Number(f.ReadChar(*c)), 0);
        EXPECT_EQ(std::string({sep, c1, c2, c3}), " TTT");
        // Reading a string at the line end succeeds and empties the variable, so the name of the
        // record before does not linger.
        EXPECT_EQ(plat::dos::Number(f.ReadString(name)), 0);
        EXPECT_EQ(name, "");
        char atEnd;
        // A character read at the line end gives CR even when the file has LF alone, and repeating
        // it gives CR again: ReadLn is the way past a line end.
        EXPECT_EQ(plat::dos::Number(f.ReadChar(atEnd)), 0);
        EXPECT_EQ(atEnd, '\r');  // at a line end, not passed
        EXPECT_EQ(plat::dos::Number(f.ReadChar(atEnd)), 0);
        EXPECT_EQ(atEnd, '\r');
        (void)f.ReadLn();
        EXPECT_TRUE(f.SeekEof());  // only blank lines are left
        EXPECT_TRUE(f.Eof());
        // Reading a character past the end is no error either; it yields 26, the Ctrl-Z that ends
        // a DOS text.
        EXPECT_EQ(plat::dos::Number(f.ReadChar(atEnd)), 0);
        EXPECT_EQ(atEnd, 26);
        EXPECT_EQ(plat::dos::Number(f.Close()), 0);
    }
}

TEST_F(DosDrive, BadNumbersGive106) {
    // The whole run of characters up to a blank must be a number: "12x" fails although it starts
    // with digits. Text with no digits fails as well, and so do "nan" and "0x10", which the C
    // library's strtod would take.
    for (const char* text : {"12x 3", "--1", "1.5.2", "", "   ", "1e", "nan", "0x10"}) {
        tree.File("n.txt", text);
        TextFile f;
        ASSERT_EQ(plat::dos::Number(f.Open("D:\\N.TXT")), 0);
        double d = 0;
        EXPECT_EQ(plat::dos::Number(f.ReadReal(d)), 106) << text;
        (void)f.Close();
    }
    // Twenty nines exceed the largest 64-bit integer, 9223372036854775807, so the read must report
    // the overflow instead of wrapping. The bad number is still consumed, which is why the second
    // read finds the 7.
    tree.File("n.txt", "99999999999999999999 7");
    TextFile f;
    ASSERT_EQ(plat::dos::Number(f.Open("D:\\N.TXT")), 0);
    std::int64_t v = 0;
    EXPECT_EQ(plat::dos::Number(f.ReadInteger(v)), 106);
    EXPECT_EQ(plat::dos::Number(f.ReadInteger(v)), 0);  // a failure holds nothing back
    EXPECT_EQ(v, 7);
}

TEST_F(DosDrive, CtrlZEndsTheText) {
    // The literal is split because a hex escape takes as many hex digits as follow: in one piece,
    // C and D would become part of the escape.
    tree.File("z.txt", std::string("AB\x1A"
                                   "CD"));
    TextFile f;
    ASSERT_EQ(plat::dos::Number(f.Open("D:\\Z.TXT")), 0);
    std::string s;
    // The limit of 80 is not what ends this read: it stops at the Ctrl-Z after two characters, and
    // the CD behind it stays out of reach, since Eof is then true.
    EXPECT_EQ(plat::dos::Number(f.ReadUpTo(80, s)), 0);
    EXPECT_EQ(s, "AB");
    EXPECT_TRUE(f.Eof());
}

TEST_F(DosDrive, WritesCrLfAndReplacesOnlyAtAGoodClose) {
    tree.File("cat.cat", "old");
    {
        TextFile f;
        ASSERT_EQ(plat::dos::Number(f.Create("D:\\CAT.CAT")), 0);
        ASSERT_EQ(plat::dos::Number(f.WriteLn("line one")), 0);
        // Write leaves the line open and the empty WriteLn ends it, so the two calls give the
        // single line "two".
        ASSERT_EQ(plat::dos::Number(f.Write("two")), 0);
        ASSERT_EQ(plat::dos::Number(f.WriteLn()), 0);
        EXPECT_EQ(Slurp(tree / "cat.cat"), "old");  // untouched until the close
        ASSERT_EQ(plat::dos::Number(f.Close()), 0);
    }
    EXPECT_EQ(Slurp(tree / "cat.cat"), "line one\r\ntwo\r\n");
    // A count of 1 shows that the temporary file has become cat.cat and that no second file named
    // CAT.CAT was made beside it.
    EXPECT_EQ(EntriesIn(tree.path()), 1);
    {
        // This file goes out of scope without a Close, which must drop the new text and its
        // temporary file and leave the result of the first save standing.
        TextFile f;
        ASSERT_EQ(plat::dos::Number(f.Create("D:\\CAT.CAT")), 0);
        (void)f.WriteLn("never closed");
    }
    EXPECT_EQ(Slurp(tree / "cat.cat"), "line one\r\ntwo\r\n");
    EXPECT_EQ(EntriesIn(tree.path()), 1);
}

TEST_F(DosDrive, FailedWriteLeavesTheOldFileAndNoTemporary) {
    tree.File("cat.cat", "the old catalog");
    // A file size limit makes the host's writes fail as a full disk would.
    struct sigaction ignore {
    }, old{};
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
    // write fail with an error that the file code can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The copy keeps the hard limit and lowers the soft one alone, so the saved value can be put
    // back later without special rights.
    rlimit tiny = saved;
    tiny.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);

    DosFile f;
    ASSERT_EQ(plat::dos::Number(f.Create("D:\\CAT.CAT")), 0);
    // Two blocks of 600 straddle the limit of 1000: the first fits, the second would end at 1200
    // and gives 101, the Pascal code for a disk write error.
    std::string block(600, 'x');
    EXPECT_EQ(plat::dos::Number(f.BlockWrite(block.data(), 600)), 0);
    EXPECT_EQ(plat::dos::Number(f.BlockWrite(block.data(), 600)), 101);
    EXPECT_EQ(EntriesIn(tree.path()), 1);                              // the temporary file is gone at once
    EXPECT_EQ(plat::dos::Number(f.BlockWrite(block.data(), 1)), 101);  // and the file stays failed
    (void)f.Close();

    TextFile t;  // a text file's buffer fails at the close
    ASSERT_EQ(plat::dos::Number(t.Create("D:\\CAT.CAT")), 0);
    // The 1200 bytes fit in the text file's buffer, so this Write succeeds and the error has to
    // come from Close. Code that checks its writes but not the close would miss it.
    EXPECT_EQ(plat::dos::Number(t.Write(block + block)), 0);
    EXPECT_EQ(plat::dos::Number(t.Close()), 101);

    // Limit and signal action belong to the whole process, so both are put back before the tests
    // that follow write larger files.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(Slurp(tree / "cat.cat"), "the old catalog");
    EXPECT_EQ(EntriesIn(tree.path()), 1);
}

TEST_F(DosDrive, ReplacedFileKeepsItsOwnerGroupAndMode) {
    // Giving a file to another user takes root. Otherwise the test uses its own ids, so that chown
    // still succeeds, and a plain mode in place of the set-group-id one.
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 12345 : geteuid();
    const gid_t group = root ? 23456 : getegid();
    struct Case {
        mode_t mode;
    } cases[] = {{0640}, {0604}, {root ? mode_t{02750} : mode_t{0600}}};
    for (const Case& c : cases) {
        tree.File("cat.cat", "old");
        // The owner is set before the mode because chown may clear the set-group-id bit, which
        // would spoil the 02750 case.
        ASSERT_EQ(chown((tree / "cat.cat").c_str(), owner, group), 0);
        ASSERT_EQ(chmod((tree / "cat.cat").c_str(), c.mode), 0);
        TextFile f;
        ASSERT_EQ(plat::dos::Number(f.Create("D:\\CAT.CAT")), 0);
        ASSERT_EQ(plat::dos::Number(f.WriteLn("new")), 0);
        ASSERT_EQ(plat::dos::Number(f.Close()), 0);
        struct stat st {};
        ASSERT_EQ(stat((tree / "cat.cat").c_str(), &st), 0);
        EXPECT_EQ(Slurp(tree / "cat.cat"), "new\r\n");
        // The mask 07777 drops the file type from st_mode but keeps the set-id and sticky bits
        // along with the permissions.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
    }
}

TEST_F(DosDrive, RemoveTempFilesDropsSavesCutShortOnly) {
    tree.File("cat.cat", "old");
    TextFile done;
    ASSERT_EQ(plat::dos::Number(done.Create("D:\\DONE.TXT")), 0);
    ASSERT_EQ(plat::dos::Number(done.WriteLn("kept")), 0);
    ASSERT_EQ(plat::dos::Number(done.Close()), 0);
    TextFile cut;
    ASSERT_EQ(plat::dos::Number(cut.Create("D:\\CAT.CAT")), 0);
    // 100000 bytes are more than the 64 KiB buffer, so part of this save has already reached the
    // temporary file. The three entries are then cat.cat, DONE.TXT and that file.
    ASSERT_EQ(plat::dos::Number(cut.Write(std::string(100000, 'x'))), 0);
    EXPECT_EQ(EntriesIn(tree.path()), 3);
    // The clean-up runs while cut is still open. It must take away the unfinished save without
    // touching the finished DONE.TXT or the old catalog.
    plat::RemoveTempFiles();
    EXPECT_EQ(EntriesIn(tree.path()), 2) << "the temporary file is gone";
    EXPECT_EQ(Slurp(tree / "cat.cat"), "old");
    EXPECT_EQ(Slurp(tree / "DONE.TXT"), "kept\r\n");
}

TEST_F(DosDrive, AnUnrelatedFailureDoesNotTouchAFileBeingWritten) {
    TextFile f;
    ASSERT_EQ(plat::dos::Number(f.Create("D:\\OUT.TXT")), 0);
    ASSERT_EQ(plat::dos::Number(f.WriteLn("all")), 0);
    // Code 3 is DOS's "path not found". The failure belongs to this call alone: the open file must
    // accept the next line and close with both lines in place.
    EXPECT_EQ(plat::dos::Number(ChDir("D:\\NOWHERE")), 3);
    EXPECT_EQ(plat::dos::Number(f.WriteLn("written")), 0);
    EXPECT_EQ(plat::dos::Number(f.Close()), 0);
    EXPECT_EQ(Slurp(tree / "OUT.TXT"), "all\r\nwritten\r\n");
}

TEST_F(DosDrive, NumbersAndStringsReadAcrossTheBufferEnd) {
    // Every split of the fields by the end of the 64 KiB read buffer.
    for (std::size_t shift = 1; shift <= 20; ++shift) {
        // The blanks put the first digit shift bytes before the buffer's end. With shift 3, "123"
        // closes one buffer and "45" opens the next; with shift 13 the cut falls right before the
        // name.
        tree.File("b.txt", std::string(65536 - shift, ' ') + "12345 -1.5e3 ABCDEFGHIJKLMN\r\n-7\r\n");
        TextFile f;
        ASSERT_EQ(plat::dos::Number(f.Open("D:\\B.TXT")), 0);
        std::int64_t n = 0;
        double d = 0;
        char sep = 0;
        Str12 name;
        EXPECT_EQ(plat::dos::Number(f.ReadInteger(n)), 0);
        EXPECT_EQ(plat::dos::Number(f.ReadReal(d)), 0);
        EXPECT_EQ(plat::dos::Number(f.ReadChar(sep)), 0);
        EXPECT_EQ(plat::dos::Number(f.ReadString(name)), 0);
        (void)f.ReadLn();
        EXPECT_EQ(n, 12345) << shift;
        EXPECT_EQ(d, -1500.0) << shift;
        EXPECT_EQ(sep, ' ') << shift;
        // Str12 holds 12 of the 14 letters. The ReadLn above passes the rest of the line, so the
        // next number read finds -7 and not "MN".
        EXPECT_EQ(name, "ABCDEFGHIJKL") << shift;
        EXPECT_EQ(plat::dos::Number(f.ReadInteger(n)), 0);
        EXPECT_EQ(n, -7) << shift;
        EXPECT_TRUE(f.SeekEof());
        (void)f.Close();
    }
}

TEST_F(DosDrive, PeekLineGivesOnlyAWholeBufferedLine) {
    struct Case {
        std::string bytes;
        bool whole;
        std::string line;
    };
    // A lone CR ends a line here just as LF and CR LF do. A Ctrl-Z before the line end, or no line
    // end at all, makes PeekLine refuse and leaves the caller with an empty view.
    const Case cases[] = {
        {"32 1 2 FFFA\r\nnext", true, "32 1 2 FFFA"},
        {"LF alone\nnext", true, "LF alone"},
        {"CR alone\rthen LF\n", true, "CR alone"},
        {"\r\n", true, ""},
        {"no line end", false, ""},
        {"^Z\x1a in the line\r\n", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        tree.File("p.txt", c.bytes);
        TextFile f;
        ASSERT_EQ(plat::dos::Number(f.Open("D:\\P.TXT")), 0);
        std::string_view line;
        EXPECT_EQ(f.PeekLine(line), c.whole) << c.bytes;
        EXPECT_EQ(line, c.line);
        if (c.whole) {
            // PassInLine moves over the text just peeked at but not over its line end, so Eoln
            // holds and a ReadLn is still needed to reach the next line.
            f.PassInLine(line.size());
            EXPECT_TRUE(f.Eoln());
        }
        (void)f.Close();
    }
    // A line cut by the end of the buffer is not whole.
    tree.File("p.txt", std::string(65530, 'x') + "\r\n" + std::string(10, 'y') + "\r\n");
    TextFile f;
    ASSERT_EQ(plat::dos::Number(f.Open("D:\\P.TXT")), 0);
    std::string_view line;
    ASSERT_TRUE(f.PeekLine(line));
    EXPECT_EQ(line.size(), 65530u);
    f.PassInLine(line.size());
    (void)f.ReadLn();
    // The first line and its CR LF take 65532 bytes, which leaves 4 of the ten y's in the
    // 65536-byte buffer: no line end is in sight, so PeekLine says no.
    EXPECT_FALSE(f.PeekLine(line));
    std::string rest;
    // The ordinary read refills the buffer and joins both parts, so a caller can fall back on it
    // when PeekLine refuses.
    EXPECT_EQ(plat::dos::Number(f.ReadUpTo(255, rest)), 0);
    EXPECT_EQ(rest, std::string(10, 'y'));
    (void)f.Close();
}

}  // namespace
