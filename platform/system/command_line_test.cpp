// The command line: the changer option, the switches, the help text.
#include <gtest/gtest.h>

#include "platform/media/image_kind.h"
#include "platform/system/system.h"

namespace {

// args is taken by value because the parser wants writable char pointers. The program name goes in
// before any pointer is taken, since inserting moves the strings; the parser skips it as argv[0].
// No closing null pointer is added, as the parser stops at argc.
bool Parse(std::vector<std::string> args, plat::CommandLine& cl, std::string& error) {
    std::vector<char*> argv;
    args.insert(args.begin(), "dexlo");
    argv.reserve(args.size());
    for (std::string& a : args) argv.push_back(a.data());
    return plat::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, error);
}

TEST(CommandLine, ChangersAreKeptInOrder) {
    plat::CommandLine cl;
    std::string error;
    // Covers both spellings of the option, and a letter used by a changer and a drive at once,
    // which the parser does not compare.
    ASSERT_TRUE(Parse({"--changer", "A=/srv/disks", "--drive", "A=/srv", "--changer=b=list.txt"}, cl, error));
    EXPECT_EQ(cl.changers, (std::vector<std::string>{"A=/srv/disks", "b=list.txt"}));
    EXPECT_EQ(cl.drives, (std::vector<std::string>{"A=/srv"}));
    // One case for each way to fail: no value at all, no '=' after the letter, and a digit as the
    // letter.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--changer"}, {"--changer", "A/srv"}, {"--changer=1=x"}}) {
        EXPECT_FALSE(Parse(bad, cl, error));
        EXPECT_NE(error.find("--changer needs L=FOLDER"), std::string::npos) << error;
    }
    EXPECT_NE(plat::HelpText().find("--changer L=FOLDER"), std::string::npos);
}

TEST(CommandLine, DescriptionsSwitch) {
    plat::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"CAT.CAT"}, cl, error));
    EXPECT_FALSE(cl.descriptions);
    ASSERT_TRUE(Parse({"--descriptions", "CAT.CAT"}, cl, error));
    EXPECT_TRUE(cl.descriptions);
    // cl still held "CAT.CAT" from the first parse, so a single entry also shows that parsing
    // starts from an empty structure.
    EXPECT_EQ(cl.params, std::vector<std::string>{"CAT.CAT"});
}

// The help names every image kind a drive takes.
TEST(CommandLine, HelpNamesTheImageKinds) {
    const std::string help = plat::HelpText();
    // Wrapping may put a line break and indent inside a kind's name, so the search runs on text
    // where each run of blanks and newlines is one blank.
    std::string joined;  // the help's words, one blank between
    bool blank = false;
    for (char c : help) {
        if (c == ' ' || c == '\n') {
            blank = true;
            continue;
        }
        if (blank && !joined.empty()) joined += ' ';
        blank = false;
        joined += c;
    }
    for (const plat::fat::ImageKind& kind : plat::fat::ImageKinds())
        EXPECT_NE(joined.find(kind.name), std::string::npos) << kind.name;
}

}  // namespace
