#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/terminal/console.h"

namespace plat {
namespace {

constexpr int kExitSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};

// The first signal recorded and not yet served; 0 for none.
volatile sig_atomic_t g_pending = 0;
// A pipe written by the handler, so that a poll() wakes even when the signal came
// just before it started to wait.
int g_wake[2] = {-1, -1};

SignalExit& InstalledExit() {
    static SignalExit exit;
    return exit;
}
bool serving = false;

void WakeUp() {
    if (g_wake[1] < 0) return;
    char c = 1;
    if (write(g_wake[1], &c, 1) < 0) {
    }  // a full pipe is awake already
}

void OnSignal(int sig) {
    int saved = errno;
    if (g_pending == 0) g_pending = sig;
    WakeUp();
    errno = saved;
}

void DrainWake() {
    if (g_wake[0] < 0) return;
    char drain[64];
    while (read(g_wake[0], drain, sizeof drain) > 0) {
    }
}

}  // namespace

void CatchSignals() {
    if (g_wake[0] < 0 && pipe(g_wake) == 0) {
        for (int fd : g_wake) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);

    struct sigaction record {};
    record.sa_handler = OnSignal;
    sigemptyset(&record.sa_mask);
    record.sa_flags = SA_RESTART;  // a slow call in progress goes on; the loop acts later
    for (int sig : kExitSignals) sigaction(sig, &record, nullptr);
}

std::optional<int> PendingSignal() {
    int sig = g_pending;
    if (sig == 0) return std::nullopt;
    return sig;
}

void RecordSignal(int sig) { OnSignal(sig); }

bool StopRequested() { return g_pending != 0 && !serving; }

void SetSignalExit(SignalExit exit) { InstalledExit() = std::move(exit); }

void ServePendingSignal() {
    if (g_pending == 0) return;
    DrainWake();
    if (serving || !InstalledExit()) return;
    int sig = g_pending;
    g_pending = 0;
    serving = true;
    SignalExit exit = InstalledExit();  // a copy: the exit may install another
    exit(sig);
    serving = false;
}

int SignalWakeFd() { return g_wake[0]; }

void LeaveTerminal() { SetConsole(nullptr); }

void EndForLostTerminal() {
    RecordSignal(SIGHUP);
    ServePendingSignal();
    // No exit could serve it (none installed, or the exit itself waited for a key).
    EndAfterSignal(SIGHUP);
}

void EndAfterSignal(int sig) { _exit(128 + sig); }

void ReRaise(int sig) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);  // a signal the process may not die of (SIGQUIT without a core)
}

}  // namespace plat
