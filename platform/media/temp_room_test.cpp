/*
 * Checks the room test and the choice of directory under a fixed free space and a changed TMPDIR,
 * both process-wide, so the fixture restores them after each test.
 */
#include "platform/media/temp_room.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

class TempRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before setenv, which may overwrite the string getenv returned; saved_ stays empty
        // when TMPDIR was unset, and TearDown then unsets it again.
        if (const char* dir = std::getenv("TMPDIR")) saved_ = dir;
        setenv("TMPDIR", ::testing::TempDir().c_str(), 1);
    }
    void TearDown() override {
        plat::SetFixedTempSpace(std::nullopt);
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(TempRoomTest, ACopyLargerThanTheFreeSpaceHasNoRoom) {
    plat::SetFixedTempSpace(1000);
    EXPECT_EQ(plat::TempRoomFor(1000), 0);
    EXPECT_EQ(plat::TempRoomFor(1001), ENOSPC);
}

TEST_F(TempRoomTest, AMissingDirectoryHasNoRoomWhateverItsSpace) {
    setenv("TMPDIR", "/nonexistent/dexlo-temp", 1);
    // With 2^40 bytes free, ENOENT can only come from the access check.
    plat::SetFixedTempSpace(1ULL << 40);
    EXPECT_EQ(plat::TempRoomFor(1), ENOENT);
    EXPECT_EQ(plat::TempDirectory(), "/nonexistent/dexlo-temp");
}

TEST_F(TempRoomTest, AnEmptyTmpdirIsSlashTmp) {
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(plat::TempDirectory(), "/tmp");
}

}  // namespace
