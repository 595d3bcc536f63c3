#include "catalog_dialogs/catalog_lock_wait.h"

#include <chrono>
#include <optional>
#include <string>

#include "platform/base/cp437.h"
#include "platform/dos/host_path_of.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

// How often the lock is looked at again while a key may come.
constexpr std::chrono::milliseconds kLookAgain{100};

// "CATALOG.CAT is being written by dexlo add (pid N on HOST)", the host cut so that
// the whole fits the row.
std::string HolderLine(std::string_view catalogName, const std::optional<plat::LockHolder>& holder) {
    std::string line = std::string(catalogName) + " is being written by ";
    if (!holder) return line + "another program";
    line += holder->program + " (pid " + std::to_string(holder->pid) + " on ";
    const std::size_t room = line.size() + 1 < 80 ? 80 - line.size() - 1 : 0;
    return line + holder->host.substr(0, room) + ")";
}

void ShowWaiting(const ColorSet& colors, std::string_view catalogName, const std::optional<plat::LockHolder>& holder) {
    ClearMenuLines(colors);
    WriteAt(colors, 1, 23, CentredMessage(HolderLine(catalogName, holder)));
    WriteAt(colors, 20, 24, "Waiting...  <ESC> to cancel");
    plat::FlushScreen();
}

// True when Esc was pressed; other keys are dropped.
bool EscPressed() {
    while (plat::KeyPressed()) {
        char c = plat::ReadKey();
        if (c == 0) {
            plat::ReadKey();  // the scan code of an extended key
            continue;
        }
        if (c == key::Esc) return true;
    }
    return false;
}

// The lock file's own name (the catalog's directory is the one the Write box shows).
void ShowUnusable(const ColorSet& colors, const plat::FileLock& lock) {
    constexpr std::string_view kSaid = " cannot be used as a lock: not saved";
    const std::string& path = lock.Path();
    const std::string name = plat::Utf8ToCp437(path.substr(path.rfind('/') + 1));
    ShowError(colors, name.substr(0, 80 - kSaid.size()) + std::string(kSaid));
}

}  // namespace

std::unique_ptr<plat::FileLock> CatalogLockFor(std::string_view catalogName) {
    std::optional<std::string> host = plat::HostPathOf(catalogName);
    if (!host) return nullptr;
    return std::make_unique<plat::FileLock>(plat::LockFileName(*host), "dexlo");
}

LockWait WaitForCatalogLock(const ColorSet& colors, plat::FileLock& lock, std::string_view catalogName) {
    if (const plat::LockState state = lock.Try(); state != plat::LockState::Busy) {
        if (state != plat::LockState::Unusable) return LockWait::Taken;
        ShowUnusable(colors, lock);
        return LockWait::Unusable;
    }
    std::optional<plat::LockHolder> holder = lock.Holder();
    ShowWaiting(colors, catalogName, holder);
    LockWait result = LockWait::Taken;
    for (;;) {
        if (plat::KeyComesWithin(kLookAgain) && EscPressed()) {
            result = LockWait::Cancelled;
            break;
        }
        if (const plat::LockState state = lock.Try(); state != plat::LockState::Busy) {
            if (state == plat::LockState::Unusable) {
                ShowUnusable(colors, lock);
                result = LockWait::Unusable;
            }
            break;
        }
        if (std::optional<plat::LockHolder> now = lock.Holder(); now && now != holder) {
            holder = now;
            ShowWaiting(colors, catalogName, holder);
        }
    }
    ClearMenuLines(colors);
    WriteAt(colors, 33, 24, "<ESC> to exit");
    return result;
}
