/*
 * Checks what ReplaceOwnFile leaves behind when a link, a dangling link, a plain file, a
 * write-protected file or a directory already stands at the name. Each case goes through one
 * helper that creates, writes and closes, since the new text takes the name only at the Close.
 */
#include "platform/host/host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_tree.h"

namespace {

plat::dos::Result WriteOwn(const std::string& path, std::string_view text) {
    std::unique_ptr<plat::FileHandle> file;
    if (plat::dos::Result r = plat::ReplaceOwnFile(path, file); Failed(r)) return r;
    if (plat::dos::Result r = file->Write(text.data(), static_cast<std::uint32_t>(text.size())); Failed(r)) return r;
    return file->Close();
}

// What stands at a name Dexlo makes itself gives way to the new file; a link's target
// is never written, a regular file keeps its mode, and what may not be replaced is refused.
TEST(ReplaceOwnFile, ReplacesTheNameNeverALinksTarget) {
    TempTree tree;
    tree.File("victim", "keep");
    std::filesystem::create_symlink(tree / "victim", tree / "LINK.BAK");
    // Nothing is at "none", so a write that followed this link would create it and fail the exists
    // check below.
    std::filesystem::create_symlink(tree / "none", tree / "DANGLING.BAK");
    ASSERT_EQ(WriteOwn(tree / "LINK.BAK", "new"), plat::dos::Result::Ok);
    ASSERT_EQ(WriteOwn(tree / "DANGLING.BAK", "new"), plat::dos::Result::Ok);
    EXPECT_EQ(tree.Read("victim"), "keep");
    EXPECT_FALSE(std::filesystem::exists(tree / "none"));
    for (const char* name : {"LINK.BAK", "DANGLING.BAK"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(tree / name)) << name;
        EXPECT_EQ(tree.Read(name), "new") << name;
    }

    tree.File("OLD.BAK", "old");
    // 0640 differs from the 0644 a new file gets under a umask of 022, so a mode that was not
    // carried over would show.
    chmod((tree / "OLD.BAK").c_str(), 0640);
    ASSERT_EQ(WriteOwn(tree / "OLD.BAK", "new"), plat::dos::Result::Ok);
    struct stat st {};
    ASSERT_EQ(stat((tree / "OLD.BAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    tree.File("RO.BAK", "old");
    chmod((tree / "RO.BAK").c_str(), 0444);
    tree.Dir("DIR.BAK");
    // The missing owner write bit is what refuses this one, so the result is the same when the
    // test runs as root.
    EXPECT_EQ(WriteOwn(tree / "RO.BAK", "new"), plat::dos::Result::AccessDenied);
    EXPECT_EQ(WriteOwn(tree / "DIR.BAK", "new"), plat::dos::Result::AccessDenied);
    EXPECT_EQ(tree.Read("RO.BAK"), "old");
}

}  // namespace
