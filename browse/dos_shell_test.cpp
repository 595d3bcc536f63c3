/*
 * Checks the shell command once from the View screen and twice by calling DosShell directly.
 * COMSPEC chooses the program that is run, so each test sets it first, to a program that ends at
 * once or to a path that doesn't exist. The environment belongs to the whole process, which is why
 * the fixture saves the variable and puts it back.
 */
#include <stdlib.h>

#include "browse/browse_fixture.h"
#include "browse/dos_shell.h"

namespace {

using plat::kEsc;

// The whole screen: characters and attributes.
std::string Screen() {
    std::string s;
    for (int y = 1; y <= plat::kScreenRows; ++y)
        for (int x = 1; x <= plat::kScreenCols; ++x) {
            plat::Cell c = plat::ReadCell(x, y);
            s += static_cast<char>(c.ch);
            s += static_cast<char>(c.attr);
        }
    return s;
}

class DosShellTest : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        if (const char* c = getenv("COMSPEC")) saved_ = c, hadComspec_ = true;
    }
    void TearDown() override {
        // A variable that was not set before is removed, not set to an empty text; hadComspec_
        // keeps the two cases apart.
        if (hadComspec_)
            setenv("COMSPEC", saved_.c_str(), 1);
        else
            unsetenv("COMSPEC");
        BrowseTest::TearDown();
    }
    std::string saved_;
    bool hadComspec_ = false;
};

TEST_F(DosShellTest, TheViewScreenComesBackExactlyAsItWas) {
    setenv("COMSPEC", "/bin/true", 1);
    CatalogNode* dir = AddDir(AddVolume("V:"), "V:");
    AddFile(dir, "A.TXT");
    AddFile(dir, "B.TXT");
    EntryListPtr list = ChildList(dir);
    std::string before;
    Typed("i" + plat::ExtKey(plat::scan::Down));
    // Taken while BrowseList runs, just before the shell starts, and compared when the shell is
    // back.
    Check([&] { before = Screen(); });
    Typed("o");
    Check([&] {
        EXPECT_EQ(console_->Suspends(), 1) << "the terminal was handed over";
        EXPECT_EQ(Screen(), before);
        EXPECT_FALSE(plat::CursorVisible());
    });
    Typed(kEsc);
    BrowseList(Browse, *list, 1);
}

TEST_F(DosShellTest, AMissingProgramShowsItsDosCode) {
    setenv("COMSPEC", "/nonexistent/command.com", 1);
    plat::WriteDirect(1, 5, "the View screen", 0x1A);
    Check([&] {
        // Code 2 has no text in ShellMessage, so the number stands there alone.
        EXPECT_EQ(Text(22, 13, 2), "2 ");
        EXPECT_EQ(Text(22, 15, 39), "        Press any key to continue      ");
        EXPECT_EQ(Text(1, 5, 15), std::string(15, ' ')) << "the screen was cleared for the shell";
        EXPECT_FALSE(plat::CursorVisible());
    });
    Typed("x");
    DosShell(kBuiltInColors);
    EXPECT_EQ(Text(1, 5, 15), "the View screen");
    EXPECT_TRUE(plat::KeyPressed()) << "the key stays for the next GetKey to throw away";
}

TEST_F(DosShellTest, WithoutMemoryForTheScreenTheShellStillRuns) {
    setenv("COMSPEC", "/bin/true", 1);
    plat::WriteDirect(1, 5, "the View screen", 0x1A);
    // Below the 4000 bytes DosShell needs to keep the screen.
    plat::SetMemAvail(100);
    DosShell(kBuiltInColors);
    EXPECT_EQ(console_->Suspends(), 1);
    EXPECT_EQ(Text(30, 1, 30), "Type <EXIT> to return to Dexlo") << "nothing to restore";
    EXPECT_EQ(AttrAt(30, 1), 0x0C);
    EXPECT_EQ(plat::MemAvail(), 100);
}

}  // namespace
