// What `dexlo --help-dump` prints: the subcommand table and the screen's options as
// JSON, from which the build makes the manual page and the shell completions
// (scripts/make_docs.py), so that they say what --help says.
#pragma once

#include <string>

std::string HelpDump();
