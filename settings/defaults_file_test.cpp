/*
 * Checks the defaults file both by its bytes on the host and by the settings read back from it:
 * the exact text written, the round trip, and what a missing, short, damaged or out-of-range file
 * does to the record. The fixture mounts a temporary folder as drive D and makes it current, so
 * names with and without "D:\" reach the same folder. One built-in text serves as the expected
 * output and as the base that later tests edit before reading. Whole records are compared as
 * single strings.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/dos_api/dos.h"
#include "settings/defaults.h"
#include "settings/defaults_file.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"
#include "ui/messages.h"

namespace {

class DefaultsFileTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The drive must be mounted before it can be made current; bare names such as "DEXLO.DEF"
        // depend on both steps.
        plat::dos::MountDrive('D', tree_.path());
        (void)plat::dos::ChDir("D:\\");
    }
    // Runs before the members are destroyed, so the drive is let go while tree_ still exists.
    void TearDown() override { plat::dos::ResetDrives(); }

    std::string HostFile(const std::string& name) const { return tree_.Read(name); }

    TempTree tree_;
};

// Every field of the record, so that one comparison checks them all.
std::string Dump(const DefaultsRecord& d) {
    std::string s = d.CatFilename.str() + "|";
    for (int c : d.Colors) s += std::to_string(c) + ",";
    for (bool b : {d.TitleScreen, d.AutoSort, d.ArchiveRead, d.IncludeSwitch, d.ExcludeSwitch}) s += b ? "1" : "0";
    // The first built-in row gives "|*5/14": the selection character, the start column and the
    // width.
    for (const PrintField& f : d.PrintSet)
        s += "|" + std::string(1, f.Selected) + std::to_string(f.StartCol) + "/" + std::to_string(f.Width);
    // The brackets make blanks visible: an empty mask gives "[]", which differs from a mask of
    // twelve blanks.
    for (std::size_t i = 0; i < kMasksPerList; ++i)
        s += "|[" + d.MaskSet.Exclude[i].str() + "][" + d.MaskSet.Include[i].str() + "]";
    return s + "|" + d.DefFile.str() + "|" + d.AutoName.str();
}

// The 42 lines are the catalog name, 9 colours, 5 switches, 7 layout rows, 18 masks, the name
// written under and the auto-name. A layout row is the selection character and two numbers padded
// to four places. The masks alternate, exclude before include, so each blank line here is an
// exclude mask until the include masks run out as well.
const char* const kBuiltInFile =
    "CATALOG.CAT\r\n"
    "0\r\n15\r\n1\r\n10\r\n7\r\n4\r\n3\r\n10\r\n14\r\n"
    "1\r\n0\r\n1\r\n0\r\n0\r\n"
    "*   5  14\r\n"
    "*  20   9\r\n"
    "*  30   9\r\n"
    "*  40  40\r\n"
    "    0  14\r\n"
    "    0  65\r\n"
    "*   0  60\r\n"
    "            \r\n*.COM\r\n"
    "            \r\n*.EXE\r\n"
    "            \r\n*.TXT\r\n"
    "            \r\n*.DOC\r\n"
    "            \r\n*.ARC\r\n"
    "            \r\n*.ZIP\r\n"
    "            \r\n            \r\n"
    "            \r\n            \r\n"
    "            \r\n            \r\n"
    "DEXLO.DEF\r\n"
    "DISK\r\n";

TEST_F(DefaultsFileTest, BuiltInValuesGiveTheExact42Lines) {
    ASSERT_EQ(WriteDefaults(Defaults, "DEXLO.DEF"), plat::dos::Result::Ok);
    EXPECT_EQ(HostFile("DEXLO.DEF"), kBuiltInFile);
    EXPECT_EQ(Dump(Defaults), Dump(BuiltInDefaults())) << "writing changes nothing";
}

TEST_F(DefaultsFileTest, WriteThenReadGivesBackEverySetting) {
    Defaults.CatFilename = "D:\\LISTS\\MY.CAT";
    Defaults.Colors = {7, 0, 4, 14, 2, 15, 0, 7, 12};
    Defaults.TitleScreen = false;
    Defaults.AutoSort = true;
    Defaults.ArchiveRead = false;
    Defaults.IncludeSwitch = true;
    Defaults.ExcludeSwitch = true;
    // These values must be ones that RepairLayoutRow leaves alone, or the round trip would differ.
    // Selected rows stay within 1 to 255, with 255 as the upper end; start column 0 passes in an
    // unselected row and in the last row, where only the width is checked.
    Defaults.PrintSet = {
        {{'*', 1, 12}, {' ', 77, 3}, {'*', 14, 8}, {'*', 41, 255}, {'*', 23, 14}, {' ', 0, 65}, {'*', 0, 66}}};
    Defaults.MaskSet.Exclude[0] = "*.BAK";
    Defaults.MaskSet.Exclude[1] = "";              // cleared in the editor
    Defaults.MaskSet.Include[8] = "  LEAD.BLK  ";  // blanks kept on both sides
    // An empty setting still makes a line of its own, so the read replaces the built-in "DISK"
    // with an empty name.
    Defaults.AutoName = "";
    Defaults.DefFile = "D:\\SET.DEF";
    ASSERT_EQ(WriteDefaults(Defaults, Defaults.DefFile), plat::dos::Result::Ok);
    const DefaultsRecord written = Defaults;

    Defaults = BuiltInDefaults();
    // Set again by hand, because the read skips the name line and would leave the built-in value
    // here.
    Defaults.DefFile = "D:\\SET.DEF";
    ReadDefaults(Defaults, Defaults.DefFile);
    EXPECT_EQ(Dump(Defaults), Dump(written));
    EXPECT_TRUE(Defaults.MaskSet.Exclude[1].empty()) << "an empty mask stays empty";
    EXPECT_EQ(Defaults.MaskSet.Exclude[2], "            ") << "a mask of blanks stays blanks";
}

TEST_F(DefaultsFileTest, FileWrittenUnderAnotherNameRecordsItAndReadingKeepsDefFile) {
    Defaults.DefFile = "MINE.DEF";
    ASSERT_EQ(WriteDefaults(Defaults, "D:\\OTHER.DEF"), plat::dos::Result::Ok);
    std::string text = HostFile("OTHER.DEF");
    // The line before the auto-name records the name passed to WriteDefaults, not the "MINE.DEF"
    // held in DefFile.
    EXPECT_NE(text.find("\r\nD:\\OTHER.DEF\r\nDISK\r\n"), std::string::npos) << text;

    Defaults.DefFile = "KEEP.DEF";
    ReadDefaults(Defaults, "D:\\OTHER.DEF");
    EXPECT_EQ(Defaults.DefFile, "KEEP.DEF");
}

TEST_F(DefaultsFileTest, MissingFileChangesAndShowsNothing) {
    Defaults.AutoName = "TAPE";
    ReadDefaults(Defaults, "NOSUCH.DEF");
    EXPECT_EQ(Defaults.AutoName, "TAPE");
    EXPECT_EQ(Row(23), std::string(80, ' '));
    EXPECT_EQ(AttrAt(1, 23), 0x07) << "the message lines stay untouched";
}

// A file damaged at some line: the lines before it count, the rest keep their values.
struct DamagedCase {
    const char* what;
    std::string content;
    std::size_t colorsRead;  // how many colour lines were taken
    bool nameRead;
};

// No built-in colour is 9, so each colour line that was taken can be told from one that kept its
// value.
std::string FirstLines(int colours) {
    std::string s = "NEW.CAT\r\n";
    for (int i = 0; i < colours; ++i) s += "9\r\n";
    return s;
}

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of DamagedCase;
// a failure then shows the description of the case.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

class DamagedDefaultsFile : public DefaultsFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDefaultsFile, KeepsTheLinesReadSoFar) {
    const DamagedCase& c = GetParam();
    tree_.File("BAD.DEF", c.content);
    Defaults.AutoName = "TAPE";
    // Read many times: a file left open would run out of handles.
    for (int i = 0; i < 1100; ++i) ReadDefaults(Defaults, "BAD.DEF");

    EXPECT_EQ(Defaults.CatFilename, c.nameRead ? "NEW.CAT" : "CATALOG.CAT");
    for (std::size_t i = 0; i < kColorItems; ++i)
        EXPECT_EQ(Defaults.Colors[i], i < c.colorsRead ? 9 : BuiltInDefaults().Colors[i]) << i;
    EXPECT_TRUE(Defaults.TitleScreen);
    EXPECT_EQ(Defaults.AutoName, "TAPE");
    EXPECT_EQ(Row(23), std::string(80, ' ')) << "nothing is shown";

    // The next, unrelated file operation is not hit by a left-over error.
    tree_.File("GOOD.DEF", kBuiltInFile);
    ReadDefaults(Defaults, "GOOD.DEF");
    EXPECT_EQ(Dump(Defaults), Dump(BuiltInDefaults()));
}

// A last line without a line end still counts, so two full colour lines and a bare "9" give three
// colours. An empty line has no digits and stops the reading, as does 99999, which passes the
// 16-bit limit. The binary texts are built with explicit lengths because they hold zero bytes,
// which would otherwise end the string. The literal is split after \x7F because the E that follows
// is a hex digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDefaultsFile,
    ::testing::Values(DamagedCase{"empty", "", 0, false},
                      DamagedCase{"ends after four colours", FirstLines(4), 4, true},
                      DamagedCase{"ends inside a line", FirstLines(2) + "9", 3, true},
                      DamagedCase{"letters for a colour", FirstLines(3) + "blue\r\n9\r\n", 3, true},
                      DamagedCase{"digits then letters", FirstLines(1) + "9x\r\n", 1, true},
                      DamagedCase{"empty colour line", FirstLines(5) + "\r\n9\r\n9\r\n", 5, true},
                      DamagedCase{"number beyond an Integer", FirstLines(6) + "99999\r\n", 6, true},
                      DamagedCase{"binary from the start",
                                  std::string("\x7F"
                                              "ELF\x02\x01\x00\x00\xFF",
                                              9),
                                  0, false},
                      DamagedCase{"binary after two colours", FirstLines(2) + std::string("\x00\x9C\x01", 3), 2, true},
                      DamagedCase{"end-of-file mark",
                                  FirstLines(7) + "\x1A"
                                                  "9\r\n",
                                  7, true}),
    [](const ::testing::TestParamInfo<DamagedCase>& caseInfo) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must be
        // unique: "ends after four colours" becomes "ends_after_four_colours". Two descriptions
        // that differ only in punctuation would clash.
        std::string name;
        for (const char* p = caseInfo.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(DefaultsFileTest, ShortLayoutLineStopsTheReadingThere) {
    std::string text = kBuiltInFile;
    text.replace(text.find("*  30   9"), 9, "*  33");  // Date row without a width
    // The Filename row stands before the cut Date row, so its new column shows that earlier lines
    // are kept. In the Date row 33 parses, but the missing width ends the read before anything is
    // stored.
    text.replace(text.find("*   5  14"), 9, "*   6  15");
    tree_.File("CUT.DEF", text);
    ReadDefaults(Defaults, "CUT.DEF");
    EXPECT_EQ(Defaults.PrintSet[RowFilename].StartCol, 6);
    EXPECT_EQ(Defaults.PrintSet[RowDate].StartCol, 30) << "the damaged line is not taken";
    EXPECT_EQ(Defaults.PrintSet[RowDate].Width, 9);
}

TEST_F(DefaultsFileTest, ValuesOtherCommandsCannotUseGetTheBuiltInOnes) {
    std::string text = kBuiltInFile;
    // Replaces the first match only, so the patterns carry neighbouring text where a value alone
    // would match too early. ASSERT_NE leaves just this lambda, not the test.
    auto put = [&](const char* from, const char* to) {
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::string(from).size(), to);
    };
    put("CATALOG.CAT\r\n0\r\n15\r\n1\r\n10\r\n",
        "CATALOG.CAT\r\n16\r\n-1\r\n0\r\n15\r\n");                    // two bad colours, 0 and 15 fine
    put("1\r\n0\r\n1\r\n0\r\n0\r\n*", "5\r\n0\r\n1\r\n0\r\n0\r\n*");  // 5 counts as on
    put("*   5  14", "*   0  14");                                    // selected, start column 0
    put("*  20   9", "* 256   0");                                    // both out of range
    put("*  30   9", "*  30 256");
    put("*  40  40", "*  40  -3");
    put("    0  14", "*   0   0");  // Volume selected: its built-in column 0 is no use
    put("    0  65", "    0   0");  // unselected: taken as it stands
    put("*   0  60", "*   0   0");  // no lines per page
    tree_.File("RANGE.DEF", text);
    ReadDefaults(Defaults, "RANGE.DEF");

    // 16 and -1 lie outside 0 to 15 and give way to the built-in 0 and 15. The next two are the
    // ends of the range and replace the built-in 1 and 10, so they were really taken.
    EXPECT_EQ(Defaults.Colors[0], 0);
    EXPECT_EQ(Defaults.Colors[1], 15);
    EXPECT_EQ(Defaults.Colors[2], 0);
    EXPECT_EQ(Defaults.Colors[3], 15);
    EXPECT_TRUE(Defaults.TitleScreen);
    const PrintLayout& p = Defaults.PrintSet;
    EXPECT_EQ(p[RowFilename].StartCol, 5);
    EXPECT_EQ(p[RowSize].StartCol, 20);
    EXPECT_EQ(p[RowSize].Width, 9);
    EXPECT_EQ(p[RowDate].Width, 9);
    EXPECT_EQ(p[RowComments].Width, 40);
    EXPECT_EQ(p[RowVolume].Selected, '*');
    // The built-in column is tried first, but it is 0 and out of range itself, so the column
    // becomes 1. The width 0 gets the built-in 14.
    EXPECT_EQ(p[RowVolume].StartCol, 1);
    EXPECT_EQ(p[RowVolume].Width, 14);
    EXPECT_EQ(p[RowPath].StartCol, 0);
    EXPECT_EQ(p[RowPath].Width, 0);
    EXPECT_EQ(p[RowLinesPerPage].Width, 60);
    EXPECT_EQ(Defaults.AutoName, "DISK") << "the lines after them are read";
}

TEST_F(DefaultsFileTest, LongLinesAreCut) {
    std::string text = kBuiltInFile;
    text.replace(0, 11, std::string(90, 'C'));
    text.replace(text.find("*.COM"), 5, "ABCDEFGHIJKLMNOP");
    text.replace(text.rfind("DISK"), 4, "LONGNAME");
    tree_.File("LONG.DEF", text);
    ReadDefaults(Defaults, "LONG.DEF");
    // The reader takes up to 255 characters of a line; the cutting is done by the fields, Str80,
    // Str12 and Str5. So 90 characters become 80, 16 become 12 and 8 become 5, and the lines after
    // them stay in step.
    EXPECT_EQ(Defaults.CatFilename, std::string(80, 'C'));
    EXPECT_EQ(Defaults.MaskSet.Include[0], "ABCDEFGHIJKL");
    EXPECT_EQ(Defaults.AutoName, "LONGN");
}

TEST_F(DefaultsFileTest, LinesEndedByLineFeedAloneReadAlike) {
    std::string text = kBuiltInFile;
    // Each pass removes one carriage return and keeps its line feed, so the pairs run out and the
    // loop ends.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    // The auto-name is the last line, so a changed value there proves the read got through all the
    // lines; with built-in values alone, a read that stopped at once would look the same.
    text.replace(text.find("DISK"), 4, "UNIX");
    tree_.File("LF.DEF", text);
    ReadDefaults(Defaults, "LF.DEF");
    DefaultsRecord expected = BuiltInDefaults();
    expected.AutoName = "UNIX";
    EXPECT_EQ(Dump(Defaults), Dump(expected));
}

TEST_F(DefaultsFileTest, FileThatCannotBeCreatedShowsTheDosTextAndKeepsTheOldFile) {
    tree_.File("KEEP.DEF", "old");
    Typed("x");  // the key that dismisses the message
    // The folder does not exist, so Create fails and WriteDefaults returns that result before
    // writing a line. WriteDefaults shows nothing itself; CheckIo puts the text on row 23.
    EXPECT_TRUE(CheckIo(kBuiltInColors, WriteDefaults(Defaults, "D:\\NO DIR\\KEEP.DEF")))
        << "the failure is the caller's to show";
    EXPECT_NE(Row(23).find("PATH NOT FOUND"), std::string::npos) << Row(23);
    EXPECT_EQ(HostFile("KEEP.DEF"), "old");
    EXPECT_EQ(Dump(Defaults), Dump(BuiltInDefaults()));
}

}  // namespace
