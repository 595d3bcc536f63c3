/*
 * Moves a subcommand's bytes through the raw descriptors and turns failures into errno values,
 * with 0 for success. Calls interrupted by a signal are repeated, except a read once a stop was
 * requested.
 */
#include "platform/system/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/terminal/signals.h"

namespace plat {

int WriteStdout(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Without this, a write that takes nothing would repeat forever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int CloseStdout() {
    errno = 0;
    std::cout.flush();  // through the C stream, whose flush sets errno
    // The first error is kept; later steps still run but do not replace it.
    int error = std::cout.fail() ? (errno != 0 ? errno : EIO) : 0;
    if (std::fflush(stdout) != 0 && error == 0) error = errno;
    if (close(STDOUT_FILENO) != 0 && error == 0 && errno != EBADF) error = errno;
    return error;
}

int ReadStdin(char* buf, std::size_t max, std::size_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buf, max);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR || StopRequested()) return errno;
    }
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace plat
