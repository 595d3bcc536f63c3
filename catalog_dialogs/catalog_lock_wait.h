// The Write command's wait for the catalog's lock file while another program (an
// `add`, another Dexlo) writes the catalog: row 23 says who, row 24 that Dexlo waits;
// Esc gives up as Esc in the Write box does.
#pragma once

#include "settings/colour_set.h"

#include <memory>
#include <string_view>

#include "platform/host/file_lock.h"

// The lock of the catalog file a DOS name names, held by this screen as "dexlo";
// nothing when the file is not on a host directory (a disk image has no lock file).
std::unique_ptr<plat::FileLock> CatalogLockFor(std::string_view catalogName);

enum class LockWait { Taken, Cancelled, Unusable };

// Takes lock, waiting while another holds it. Taken also when the file system gives
// no locks or no lock file can be made: then the Write goes on as it would without.
// Unusable (after "NAME.LCK cannot be used as a lock: not saved") when something that
// cannot serve as a lock stands at its name: the Write is refused.
LockWait WaitForCatalogLock(const ColorSet& colors, plat::FileLock& lock, std::string_view catalogName);
