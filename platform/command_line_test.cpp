// The changer option of the command line.
#include <gtest/gtest.h>

#include "platform/system.h"

namespace {

bool Parse(std::vector<std::string> args, plat::CommandLine& cl, std::string& error) {
    std::vector<char*> argv;
    // The program name must go in before any pointer is taken: the insert moves the strings, and
    // earlier data() pointers could dangle.
    args.insert(args.begin(), "dexlo");
    argv.reserve(args.size());
    for (std::string& a : args) argv.push_back(a.data());
    return plat::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, error);
}

TEST(CommandLine, ChangersAreKeptInOrder) {
    plat::CommandLine cl;
    std::string error;
    // Takes the value both as the next argument and joined by "=". In "--changer=b=list.txt" only
    // the first "=" ends the option name; the value keeps its own.
    ASSERT_TRUE(Parse({"--changer", "A=/srv/disks", "--drive", "A=/srv", "--changer=b=list.txt"}, cl, error));
    EXPECT_EQ(cl.changers, (std::vector<std::string>{"A=/srv/disks", "b=list.txt"}));
    EXPECT_EQ(cl.drives, (std::vector<std::string>{"A=/srv"}));
    // The bad forms are a missing value, a value without "=", and a digit where the drive letter
    // belongs.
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
    // cl is reused from the first parse, so one entry here also shows that params do not pile up
    // across calls.
    EXPECT_EQ(cl.params, std::vector<std::string>{"CAT.CAT"});
}

}  // namespace
