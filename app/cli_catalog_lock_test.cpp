/*
 * Makes flock fail with ENOLCK and checks that TakeCatalogLock still answers Done, with a single
 * message.
 */
#include "app/cli_catalog_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "app/cli_add_progress.h"
#include "tests/support/temp_tree.h"

namespace {

// Where flock is refused, add says so once and goes on without the lock.
TEST(AddLock, AFileSystemWithoutLocksIsSaidOnceAndWrittenWithout) {
    TempTree tree;
    plat::SetFlockForTests([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    std::ostringstream err;
    // Starts as Usage, so that the Done expected below must come from TakeCatalogLock.
    CliStatus status = CliStatus::Usage;
    {
        // The inner scope destroys the lock and progress before the flock hook is reset and err is
        // read.
        AddProgress progress(AddProgressStyle::Quiet, 1, err);
        plat::FileLock lock = CatalogLockOf(tree / "C.CAT", "dexlo add");
        status = TakeCatalogLock(lock, "C.CAT", false, progress);
    }
    plat::SetFlockForTests(nullptr);
    EXPECT_EQ(status, CliStatus::Done);
    EXPECT_EQ(err.str(), "dexlo add: C.CAT: this file system gives no locks; written without one\n");
}

}  // namespace
