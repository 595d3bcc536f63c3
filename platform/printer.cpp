// LPT1 over the host: a file or device appended to, or a pipe to a command. The
// target is opened when first used, and again at each later use while it cannot be
// opened, so that a printer the user fixes comes on line at the next status check.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system.h"

namespace plat {
namespace {

constexpr std::uint8_t kNotBusy = 0x80, kSelected = 0x10, kIoError = 0x08;

struct Printer {
    std::string target;
    int fd = -1;
    pid_t child = -1;     // the command behind a "|command" target
    bool failed = false;  // the last write was rejected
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
    lpt.fd = fds[1];
    lpt.child = pid;
    return true;
}

bool OpenPrinter() {
    if (lpt.fd >= 0) return true;
    if (lpt.target.empty()) return false;
    if (lpt.target[0] == '|') return OpenPipe(lpt.target.substr(1));
    // Non-blocking open, so that a FIFO without a reader is a printer not ready
    // instead of a hang; the writes themselves block as a printer does.
    int fd = open(lpt.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    lpt.fd = fd;
    return true;
}

void ClosePrinter() {
    if (lpt.fd >= 0) close(lpt.fd);
    lpt.fd = -1;
    if (lpt.child > 0) {
        while (waitpid(lpt.child, nullptr, 0) < 0 && errno == EINTR) {}
    }
    lpt.child = -1;
    lpt.failed = false;
}

std::uint8_t Status() {
    if (lpt.fd < 0) return kIoError;
    return lpt.failed ? kNotBusy : static_cast<std::uint8_t>(kNotBusy | kSelected);
}

}  // namespace

void SetPrinterTarget(const std::string& target) {
    ClosePrinter();
    lpt.target = target;
}

std::uint8_t PrinterStatus() {
    OpenPrinter();
    return Status();
}

std::uint8_t PrinterWrite(std::uint8_t ch) {
    if (!OpenPrinter()) return Status();
    ssize_t n;
    do {
        n = write(lpt.fd, &ch, 1);
    } while (n < 0 && errno == EINTR);
    lpt.failed = n != 1;
    return Status();
}

}  // namespace plat
