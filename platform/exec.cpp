// The DOS shell's program start: the command processor runs as a child with the
// terminal handed over, in the host directory of the current DOS directory.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/system.h"
#include "platform/video.h"

namespace plat {
namespace {

std::string CommandProcessor() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/bin/sh";
}

int DosCode(int error) {
    switch (error) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG: return 3;
        case ENOMEM:
        case E2BIG:
        case EAGAIN: return 8;
        case ENOEXEC: return 11;  // invalid format
        default: return 5;        // EACCES, EPERM, ETXTBSY, EISDIR and the rest
    }
}

// Runs args[0] (searched on PATH when it has no slash) with args; 0 once it has run
// and ended, else the DOS code of the failed start.
int Run(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return DosCode(errno);

    // Ctrl+C and Ctrl+\ at the child's prompt are the child's: Dexlo ignores them
    // while it waits, as a shell's system() does.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    pid_t pid = fork();
    if (pid == 0) {
        // What Dexlo ignores is not the child's to ignore (an exec keeps it so).
        for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGWINCH, SIGTSTP, SIGXFSZ}) signal(sig, SIG_DFL);
        if (!dir.empty() && chdir(dir.c_str()) != 0) {
        }  // else the process's own directory
        execvp(argv[0], argv.data());
        int error = errno;
        if (write(report[1], &error, sizeof error) < 0) {
        }
        _exit(127);
    }
    int code = 0;
    if (pid < 0) {
        code = DosCode(errno);
    } else {
        close(report[1]);
        report[1] = -1;
        int error = 0;
        ssize_t n;
        do {
            n = read(report[0], &error, sizeof error);
        } while (n < 0 && errno == EINTR);
        if (n == static_cast<ssize_t>(sizeof error)) code = DosCode(error);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(report[0]);
    if (report[1] >= 0) close(report[1]);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return code;
}

}  // namespace

int ExecCommand(std::string_view command, bool useCommandProcessor) {
    std::vector<std::string> args;
    if (command.empty()) {
        args = {CommandProcessor()};
    } else if (useCommandProcessor) {
        args = {CommandProcessor(), "-c", std::string(command)};
    } else {
        args = {std::string(command)};
    }
    std::string dir;
    if (!dos::CurrentHostDir(dir)) dir.clear();
    FlushScreen();
    CurrentConsole().Suspend();
    int code = Run(args, dir);
    CurrentConsole().Resume();
    return code;
}

}  // namespace plat
