// The standard input and output of a subcommand; the output written by the program itself in large blocks
// rather than through the C or C++ streams, so that every failed write is seen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Writes all of bytes to the standard output; 0, or the errno of the write that
// failed. A reader that closed its pipe ends the program by SIGPIPE, as for any tool.
int WriteStdout(std::string_view bytes);
// Flushes what the C and C++ streams hold for the standard output and closes it, so
// that an error the file system reports only then is seen; 0, or the errno (EPIPE
// only when the caller ignores SIGPIPE: then it is told as any write error).
int CloseStdout();
// Up to max bytes of the standard input into buf (got 0 only at its end); 0, or the
// errno of the read that failed (EINTR once a signal asked the program to stop).
int ReadStdin(char* buf, std::size_t max, std::size_t& got);
// The system's text for an errno ("No space left on device").
std::string ErrorText(int error);

}  // namespace plat
