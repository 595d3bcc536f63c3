/*
 * Checks how a lock file is named, taken, contended for and refused, working on real files in
 * temporary trees. The naming tests compare strings only, or resolve links on disk first. The
 * locking tests build FileLock objects on one path and follow the states that Try and Wait return,
 * reading the holder's text back through Holder. One test swaps the flock call and another the
 * umask; both are process-wide, so each is put back before its test ends.
 */
#include "platform/host/file_lock.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/host/process_identity.h"
#include "tests/support/temp_tree.h"

namespace {

TEST(LockFileName, TheExtensionReplacedInItsCase) {
    // Only the extension decides the case when there is one: "work.1" gets ".LCK" because ".1" has
    // no lower-case letter, although its stem has. In "/d.x/work" the dot belongs to the
    // directory, so ".lck" is appended to the name.
    struct Case {
        const char* catalog;
        const char* lock;
    } cases[] = {
        {"/d/catalog.cat", "/d/catalog.lck"}, {"/d/CATALOG.CAT", "/d/CATALOG.LCK"},
        {"/d/Work.Cat", "/d/Work.LCK"},       {"/d/work", "/d/work.lck"},
        {"/d/WORK", "/d/WORK.LCK"},           {"/d.x/work", "/d.x/work.lck"},
        {"/d/a.b.cat", "/d/a.b.lck"},         {"/d/old.lck", "/d/old.lk1"},
        {"/d/OLD.LCK", "/d/OLD.LK1"},         {"work.1", "work.LCK"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::LockFileName(c.catalog), c.lock) << c.catalog;
}

// A DOS name, the host name and a link of one file share one lock.
TEST(LockFileName, LinksAreFollowedFirst) {
    TempTree tree;
    tree.File("real/CATALOG.CAT");
    std::filesystem::create_symlink(tree / "real/CATALOG.CAT", tree / "link.cat");
    std::filesystem::create_directory_symlink(tree / "real", tree / "dir");
    // The expected path is resolved as well, since the temporary tree may itself be reached
    // through a link.
    const std::string real = plat::FollowLinks(tree / "real/CATALOG.CAT");
    EXPECT_EQ(plat::FollowLinks(tree / "link.cat"), real);
    EXPECT_EQ(plat::FollowLinks(tree / "dir/CATALOG.CAT"), real);
    // NEW.CAT does not exist, so FollowLinks resolves its directory and puts the name back on.
    EXPECT_EQ(plat::FollowLinks(tree / "dir/NEW.CAT"), plat::FollowLinks(tree / "real") + "/NEW.CAT");
}

TEST(FileLock, OneHolderAtATimeNamedInTheFile) {
    TempTree tree;
    const std::string path = tree / "CATALOG.LCK";
    // Each object opens the file for itself, and flock belongs to the open file, so two locks in
    // one process contend as two programs would.
    plat::FileLock first(path, "dexlo add"), second(path, "dexlo");
    ASSERT_EQ(first.Try(), plat::LockState::Held);
    EXPECT_EQ(second.Try(), plat::LockState::Busy);
    // A Busy result leaves the file open in second, which is what lets Holder read it.
    std::optional<plat::LockHolder> holder = second.Holder();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, plat::ProcessId());
    EXPECT_EQ(holder->host, plat::HostName());
    EXPECT_EQ(holder->program, "dexlo add");
    first.Release();
    // Taking the lock truncates the file and writes the new holder, hence the changed program name
    // below.
    EXPECT_EQ(second.Wait(), plat::LockState::Held);
    EXPECT_EQ(second.Holder()->program, "dexlo");
    EXPECT_TRUE(std::filesystem::exists(path));  // never removed
}

TEST(FileLock, AFileSystemWithoutLocksIsSaidSo) {
    plat::SetFlockForTests([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    TempTree tree;
    plat::FileLock lock(tree / "CATALOG.LCK", "dexlo add");
    EXPECT_EQ(lock.Wait(), plat::LockState::NoLocks);
    plat::SetFlockForTests(nullptr);
}

// A lock file that cannot be opened as one refuses the lock with the reason; nothing
// behind a planted link is opened, and a FIFO does not hang the open.
TEST(FileLock, AnUnusableLockFileIsRefusedWithTheReason) {
    TempTree tree;
    tree.File("victim", "keep");
    const std::string lock = tree / "C.LCK";
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    } cases[] = {
        {"directory", [&] { std::filesystem::create_directory(lock); }, "it is a directory"},
        {"link", [&] { std::filesystem::create_symlink(tree / "victim", lock); }, "it is a symbolic link"},
        {"dangling link", [&] { std::filesystem::create_symlink(tree / "none", lock); }, "it is a symbolic link"},
        {"fifo", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0666), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        c.plant();
        plat::FileLock file(lock, "dexlo add");
        // Wait returns at once here: opening fails before the polling loop is reached.
        EXPECT_EQ(file.Wait(), plat::LockState::Unusable) << c.what;
        EXPECT_EQ(file.Problem(), c.reason) << c.what;
        // Frees the name for the next case; for a link this removes the link and not its target.
        std::filesystem::remove(lock);
    }
    EXPECT_EQ(HostFileText(tree / "victim"), "keep");
    EXPECT_FALSE(std::filesystem::exists(tree / "none"));
}

// A lock file made new has mode 0666 less the umask.
TEST(FileLock, MadeWithTheUmasksMode) {
    TempTree tree;
    const mode_t old = umask(027);
    {
        plat::FileLock lock(tree / "C.LCK", "dexlo add");
        EXPECT_EQ(lock.Try(), plat::LockState::Held);
    }
    // Restored before the assertions, so that a failing one cannot leave the changed umask to
    // later tests. 0666 less 027 gives the 0640 expected below.
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat((tree / "C.LCK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(LockHolder, ParsedFromItsText) {
    std::optional<plat::LockHolder> h = plat::ParseLockHolder("42 box dexlo add\n");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->pid, 42);
    EXPECT_EQ(h->host, "box");
    EXPECT_EQ(h->program, "dexlo add");
    // In turn: no pid, no host, no program, a pid that is not a number, and one that is not
    // positive.
    for (const char* bad : {"", "42", "42 box", "x box dexlo", "-1 box dexlo"})
        EXPECT_FALSE(plat::ParseLockHolder(bad)) << bad;
}

}  // namespace
