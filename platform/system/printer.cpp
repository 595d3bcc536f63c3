// LPT1 over the host: a file or device appended to, or a pipe to a command. The
// target is opened when first used, and again at each later use while it cannot be
// opened, so that a printer the user fixes comes on line at the next status check.
//
// A write never blocks the program for long: while the printer takes no character,
// the screen is brought up to date and the keyboard watched. A key ends the wait
// (the caller looks at it); ten seconds without progress make the printer not ready
// until it takes characters again, as a PC printer that stays busy times out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/system/system.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"

namespace plat {
namespace {

constexpr std::uint8_t kNotBusy = 0x80, kSelected = 0x10, kIoError = 0x08, kTimeOut = 0x01;
constexpr std::chrono::milliseconds kNoProgressLimit{10000};
constexpr std::chrono::milliseconds kExitPatience{2000};
constexpr std::chrono::milliseconds kExitLook{20};
// A printer command's pipe holds a few kilobytes, as a printer's own buffer did: a
// command that stops reading is noticed soon, and "Printing..." stays on the screen
// while the command works through the listing.
constexpr int kPipeBytes = 4096;

struct Printer {
    std::string target;
    int fd = -1;
    pid_t child = -1;      // the command behind a "|command" target
    bool failed = false;   // the last write was rejected
    bool stalled = false;  // no progress for kNoProgressLimit, not writable since
};
Printer lpt;

// Starts "sh -c command" with its standard input on a pipe; the command's own
// output goes to /dev/null, so that it cannot write over the screen.
bool OpenPipe(const std::string& command) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        dup2(fds[0], STDIN_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    // A command that has ended makes writes fail with EPIPE instead of a signal.
    signal(SIGPIPE, SIG_IGN);
    fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes);
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    lpt.fd = fds[1];
    lpt.child = pid;
    return true;
}

bool OpenPrinter() {
    if (lpt.fd >= 0) return true;
    if (lpt.target.empty()) return false;
    if (lpt.target[0] == '|') return OpenPipe(lpt.target.substr(1));
    // Non-blocking, so that a FIFO without a reader is a printer not ready instead
    // of a hang, and a device or FIFO that stops taking bytes is waited for as above.
    int fd = open(lpt.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    lpt.fd = fd;
    return true;
}

// Ready for a write, or broken (the write then fails and says so).
bool Writable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 0) > 0;
}

// Waits for the printer command to end, for as long as patience allows when given;
// after that it is left to end alone.
void WaitForCommand(pid_t child, std::optional<std::chrono::milliseconds> patience) {
    if (!patience) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return;
    }
    Console& console = CurrentConsole();
    const auto deadline = console.Now() + *patience;
    for (;;) {
        pid_t done = waitpid(child, nullptr, WNOHANG);
        if (done < 0 && errno == EINTR) continue;
        if (done != 0 || console.Now() >= deadline) return;
        console.Sleep(kExitLook);
    }
}

void ClosePrinter(std::optional<std::chrono::milliseconds> patience) {
    if (lpt.fd >= 0) close(lpt.fd);
    lpt.fd = -1;
    if (lpt.child > 0) WaitForCommand(lpt.child, patience);
    lpt.child = -1;
    lpt.failed = false;
    lpt.stalled = false;
}

std::uint8_t Status() {
    if (lpt.fd < 0) return kIoError;
    if (lpt.stalled) return kTimeOut | kIoError;
    return lpt.failed ? kNotBusy : static_cast<std::uint8_t>(kNotBusy | kSelected);
}

enum class WaitEnd { Writable, Key, NoProgress };

// Waits for the printer to take more, with the screen up to date while it waits.
WaitEnd WaitWritable() {
    FlushScreen();
    Console& console = CurrentConsole();
    const auto deadline = console.Now() + kNoProgressLimit;
    for (;;) {
        if (KeyPressed()) return WaitEnd::Key;
        if (Writable(lpt.fd)) return WaitEnd::Writable;
        const auto left = deadline - console.Now();
        if (left.count() <= 0) return WaitEnd::NoProgress;
        console.WaitForKeyOr(lpt.fd, POLLOUT, left);
    }
}

}  // namespace

void SetPrinterTarget(const std::string& target) {
    ClosePrinter(std::nullopt);
    lpt.target = target;
}

void ReleasePrinter() {
    ClosePrinter(kExitPatience);
    lpt.target.clear();
}

void ReopenPrinter() { ClosePrinter(kExitPatience); }

std::uint8_t PrinterStatus() {
    OpenPrinter();
    if (lpt.stalled && Writable(lpt.fd)) lpt.stalled = false;
    return Status();
}

std::uint8_t PrinterWrite(std::uint8_t ch) {
    if (!OpenPrinter()) return Status();
    for (;;) {
        ssize_t n = write(lpt.fd, &ch, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitEnd end = WaitWritable();
            if (end == WaitEnd::Writable) continue;
            if (end == WaitEnd::Key) return kTimeOut;  // not taken: the caller looks at the key
            lpt.stalled = true;
            return Status();
        }
        lpt.failed = n != 1;
        lpt.stalled = false;
        return Status();
    }
}

bool PrinterCommandFailed() {
    if (lpt.child <= 0) return false;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(lpt.child, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done != lpt.child) return false;  // still running
    lpt.child = -1;                       // reaped: the close has nothing to wait for
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

}  // namespace plat
