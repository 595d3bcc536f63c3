/*
 * Checks the command-line parser, the DOS-style parameters and the codes ExecCommand returns. The
 * exec tests mount a temporary tree as drive C and point COMSPEC or SHELL at small scripts written
 * into it. Those variables belong to the whole process, so the fixture saves them before each test
 * and puts them back afterwards.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos.h"
#include "platform/headless.h"
#include "tests/support/temp_tree.h"

namespace {

// Takes args by value because argv needs writable characters; the pointers are good only until
// this returns. The program name goes first, as main receives it, and is counted in argc.
bool Parse(std::vector<std::string> args, plat::CommandLine& cl, std::string& error) {
    std::vector<char*> argv;
    static char name[] = "dexlo";
    argv.push_back(name);
    for (std::string& a : args) argv.push_back(a.data());
    return plat::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, error);
}

TEST(CommandLine, OptionsAndParameters) {
    plat::CommandLine cl;
    std::string error;
    ASSERT_TRUE(
        Parse({"--drive", "A=/img/a.img", "mycat.cat", "--drive=b=/srv", "--printer", "|lp", "second"}, cl, error));
    EXPECT_EQ(cl.drives, (std::vector<std::string>{"A=/img/a.img", "b=/srv"}));
    EXPECT_EQ(cl.printer, "|lp");
    EXPECT_EQ(cl.params, (std::vector<std::string>{"mycat.cat", "second"}));
    EXPECT_FALSE(cl.help);

    // The same cl is used again, so this also checks that the parameters of the first call do not
    // remain.
    ASSERT_TRUE(Parse({"--printer=/tmp/lpt1", "--version", "--", "--help"}, cl, error));
    EXPECT_EQ(cl.printer, "/tmp/lpt1");
    EXPECT_TRUE(cl.version);
    EXPECT_FALSE(cl.help) << "after -- everything is a parameter";
    EXPECT_EQ(cl.params, std::vector<std::string>{"--help"});
}

TEST(CommandLine, MalformedOptions) {
    // In turn: no value, no "=", a drive that is not a letter, an empty path, two letters, a
    // printer without a target, and unknown options.
    const std::vector<std::vector<std::string>> bad = {
        {"--drive"},   {"--drive", "A"}, {"--drive", "1=/x"}, {"--drive=A="}, {"--drive", "AB=/x"},
        {"--printer"}, {"--printer="},   {"--colour"},        {"-x"},
    };
    for (const auto& args : bad) {
        plat::CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(args, cl, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, ParamStrAsDosGivesIt) {
    // Parameters count from 1, and an index past the last gives an empty string.
    plat::SetParams({"ONE", "two"});
    EXPECT_EQ(plat::ParamCount(), 2);
    EXPECT_EQ(plat::ParamStr(1), "ONE");
    EXPECT_EQ(plat::ParamStr(2), "two");
    EXPECT_EQ(plat::ParamStr(3), "");
    plat::SetParams({});
    EXPECT_EQ(plat::ParamCount(), 0);
}

// The environment of the command processor, restored after each test.
class ExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        console_ = &plat::UseHeadless();
        Save("COMSPEC", comspec_);
        Save("SHELL", shell_);
        // The child starts in the host directory of the current DOS directory, so a relative name
        // written by a script lands in tmp_.
        plat::dos::MountDrive('C', tmp_.path());
    }
    void TearDown() override {
        Restore("COMSPEC", comspec_);
        Restore("SHELL", shell_);
        plat::dos::ResetDrives();
    }
    // The flag tells an unset variable from an empty one, so that Restore can unset it again. The
    // value is copied because a later setenv may invalidate what getenv returned.
    static void Save(const char* name, std::pair<bool, std::string>& slot) {
        const char* v = std::getenv(name);
        slot = {v != nullptr, v ? v : ""};
    }
    static void Restore(const char* name, const std::pair<bool, std::string>& slot) {
        if (slot.first)
            setenv(name, slot.second.c_str(), 1);
        else
            unsetenv(name);
    }
    std::string Script(const std::string& name, const std::string& body, mode_t mode = 0755) {
        tmp_.File(name, "#!/bin/sh\n" + body);
        // chmod ignores the umask, so the file gets exactly this mode; 0644 makes a script that
        // exists but cannot be run.
        chmod((tmp_ / name).c_str(), mode);
        return tmp_ / name;
    }

    TempTree tmp_;
    plat::HeadlessConsole* console_ = nullptr;
    std::pair<bool, std::string> comspec_, shell_;
};

TEST_F(ExecTest, RunsComspecAndHandsTheTerminalOver) {
    setenv("COMSPEC", "/bin/true", 1);
    EXPECT_EQ(plat::ExecCommand("", true), 0);
    EXPECT_EQ(console_->Suspends(), 1);
}

TEST_F(ExecTest, FailedStartsGiveDosCodes) {
    // A missing directory and a missing file both give 2; a file without execute permission and a
    // directory both give 5.
    struct {
        std::string comspec;
        int code;
    } cases[] = {
        {tmp_ / "missing/command.com", 2},
        {tmp_ / "command.com", 2},
        {Script("plain.txt", "exit 0\n", 0644), 5},
        {tmp_.path(), 5},
    };
    for (const auto& c : cases) {
        setenv("COMSPEC", c.comspec.c_str(), 1);
        EXPECT_EQ(plat::ExecCommand("", true), c.code) << c.comspec;
    }
}

TEST_F(ExecTest, ShellWhenComspecIsUnset) {
    unsetenv("COMSPEC");
    setenv("SHELL", Script("shell", "echo shell > ran.txt\n").c_str(), 1);
    EXPECT_EQ(plat::ExecCommand("", true), 0);
    std::ifstream in(tmp_ / "ran.txt");
    std::string ran;
    in >> ran;
    EXPECT_EQ(ran, "shell");
}

TEST_F(ExecTest, ChildRunsInTheCurrentDosDirectoryWithoutArguments) {
    tmp_.Dir("WORK");
    ASSERT_EQ(plat::dos::Number(plat::dos::ChDir("C:\\WORK")), 0);
    // $0 is the script's own path, so the output lands beside the script whatever directory the
    // child runs in; $# is its number of arguments.
    setenv("COMSPEC", Script("cmd", "pwd > \"$0.out\"; echo $# >> \"$0.out\"\n").c_str(), 1);
    EXPECT_EQ(plat::ExecCommand("", true), 0);
    std::ifstream in(tmp_ / "cmd.out");
    std::string dir, argc;
    std::getline(in, dir);
    std::getline(in, argc);
    char real[4096];
    // The temporary path may contain symbolic links, so it is resolved before it is compared with
    // the child's pwd.
    ASSERT_NE(realpath((tmp_ / "WORK").c_str(), real), nullptr);
    EXPECT_EQ(dir, real);
    EXPECT_EQ(argc, "0");
}

}  // namespace
