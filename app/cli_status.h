// The exit statuses of the subcommands, as scripts test them.
#pragma once

enum class CliStatus : int {
    Done = 0,  // something was found, listed, exported or added
    NothingFound = 1,
    Usage = 2,  // a bad option or operand, a missing catalog, an environment fault
    // An unreadable or damaged catalog, or out of memory (the catalog file untouched);
    // for add, a source not read whole (the volumes read are saved).
    Damaged = 3,
};

inline int ExitCode(CliStatus status) { return static_cast<int>(status); }
