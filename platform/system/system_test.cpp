/*
 * Starts real child processes through ExecCommand and checks its return code, the console's
 * suspend count and the files the children leave. The fixture mounts a temporary tree as drive C:,
 * where Script writes shell scripts that act as the command processor. COMSPEC and SHELL belong to
 * the whole process, so they are saved before a test and put back after it.
 */
#include "platform/system/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos_api/dos.h"
#include "platform/terminal/headless.h"
#include "tests/support/temp_tree.h"

namespace {

// The environment of the command processor, restored after each test.
class ExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        console_ = &plat::UseHeadless();
        Save("COMSPEC", comspec_);
        Save("SHELL", shell_);
        plat::dos::MountDrive('C', tmp_.path());
    }
    void TearDown() override {
        Restore("COMSPEC", comspec_);
        Restore("SHELL", shell_);
        plat::dos::ResetDrives();
    }
    static void Save(const char* name, std::pair<bool, std::string>& slot) {
        const char* v = std::getenv(name);
        // The flag keeps an unset variable apart from an empty one, so that Restore can unset the
        // name again instead of leaving it set to nothing.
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
    // In DOS, 2 is file not found and 5 is access denied: a missing directory or file gives 2, a
    // file without execute permission or a directory gives 5.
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
    // The output goes beside the script, so it is found in the tree's root although the child runs
    // in WORK: first the directory, then the argument count.
    setenv("COMSPEC", Script("cmd", "pwd > \"$0.out\"; echo $# >> \"$0.out\"\n").c_str(), 1);
    EXPECT_EQ(plat::ExecCommand("", true), 0);
    std::ifstream in(tmp_ / "cmd.out");
    std::string dir, argc;
    std::getline(in, dir);
    std::getline(in, argc);
    char real[4096];
    ASSERT_NE(realpath((tmp_ / "WORK").c_str(), real), nullptr);
    EXPECT_EQ(dir, real);
    EXPECT_EQ(argc, "0");
}

}  // namespace
