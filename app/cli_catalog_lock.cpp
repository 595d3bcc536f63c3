/*
 * Takes the lock that guards a catalog during a write, and turns each lock state into a message
 * and an exit status. The caller owns the lock and passes it in, so it stays held after
 * TakeCatalogLock returns.
 */
#include "app/cli_catalog_lock.h"

#include "app/cli_add_progress.h"
#include "platform/base/printable_text.h"

plat::FileLock CatalogLockOf(const std::string& catalogPath, std::string program) {
    // Links are followed first, so that a catalog reached through a link and by its own path gets
    // one lock file.
    return plat::FileLock(plat::LockFileName(plat::FollowLinks(catalogPath)), std::move(program));
}

std::string HolderText(const std::optional<plat::LockHolder>& holder) {
    if (!holder) return "another program";
    return holder->program + ", pid " + std::to_string(holder->pid) + " on " + holder->host;
}

CliStatus TakeCatalogLock(plat::FileLock& lock, const std::string& shown, bool noWait, AddProgress& progress) {
    plat::LockState state = lock.Try();
    if (state == plat::LockState::Busy) {
        const std::optional<plat::LockHolder> holder = lock.Holder();
        if (noWait) {
            std::string by =
                holder ? holder->program + " (pid " + std::to_string(holder->pid) + " on " + holder->host + ")"
                       : "another program";
            progress.Say("dexlo add: " + shown + " is being written by " + by);
            return CliStatus::Usage;
        }
        progress.Say("dexlo add: waiting for " + shown + " (" + HolderText(holder) + ")");
        // The new state goes through the checks below, so a lock file found unusable during the
        // wait is still refused.
        state = lock.Wait();
        if (state == plat::LockState::Busy) return CliStatus::Done;  // stopped by a signal: the top ends the run
    }
    if (state == plat::LockState::Unusable) {
        const std::string& path = lock.Path();
        // Only the last part of the path is shown; without a slash, npos + 1 wraps to 0 and the
        // whole path is.
        progress.Say("dexlo add: " + shown + ": cannot use the lock file " +
                     plat::Printable(path.substr(path.rfind('/') + 1)) + ": " + lock.Problem());
        return CliStatus::Usage;
    }
    if (state == plat::LockState::NoLocks)
        progress.Say("dexlo add: " + shown + ": this file system gives no locks; written without one");
    return CliStatus::Done;
}
