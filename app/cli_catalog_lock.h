// The catalog's lock as `add` takes it: at once when it is free; else said once on
// stderr and waited for, or refused with --no-wait; a file system without locks is
// said once and the catalog written without one; a lock file that cannot be used
// (a directory, a link, a FIFO, another user's private file) refuses the write.
#pragma once

#include <string>

#include "app/cli_status.h"
#include "platform/host/file_lock.h"

class AddProgress;

// The lock of the catalog named by a host path (its links followed).
plat::FileLock CatalogLockOf(const std::string& catalogPath, std::string program);

// "dexlo add, pid N on HOST": who holds a lock, as the messages name it.
std::string HolderText(const std::optional<plat::LockHolder>& holder);

// Takes lock for the catalog shown as shown; Done when add may go on (holding it, or
// without locks), Usage when --no-wait found it held or the lock file cannot serve.
CliStatus TakeCatalogLock(plat::FileLock& lock, const std::string& shown, bool noWait, AddProgress& progress);
