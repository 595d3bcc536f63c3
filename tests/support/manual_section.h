// The text of one section of the manual (doc/manual.md), for the tests that hold the
// manual's lists of kinds to the tables they describe.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/temp_tree.h"

// The lines under "## title" up to the next section of that level; empty when the
// manual has no such section.
inline std::string ManualSection(std::string_view title) {
    const std::string text = HostFileText(DEXLO_SOURCE_DIR "/doc/manual.md");
    const std::string heading = "\n## " + std::string(title) + "\n";
    const std::size_t start = text.find(heading);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find("\n## ", start + heading.size());
    return text.substr(start + heading.size(),
                       end == std::string::npos ? std::string::npos : end - start - heading.size());
}
