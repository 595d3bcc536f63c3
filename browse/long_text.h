// Long names and paths as the View's CP437 screen shows them: each character CP437
// lacks (and each control) as "_", and a text too long for its place cut, the cut
// marked by ▒.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct CatalogNode;

inline constexpr char kCutMark = '\xB1';  // ▒

// The entry's long name for the screen, else its 12-character name.
std::string ShownLongName(const CatalogNode& entry);
// The long path of a directory or archive node for the screen (its DOS path where it
// has none).
std::string ShownLongPath(const CatalogNode& dirNode);
// The long path of the directory an entry is in: its directory node's, and for an
// archive member stored under directories, those too.
std::string ShownLongDirectory(const CatalogNode& entry, const CatalogNode& dirNode);

// text (CP437) in at most width characters: its end cut off, the last kept one
// replaced by the mark.
std::string CutEnd(std::string_view text, std::size_t width);
// The same, its start cut off, the first kept one replaced by the mark.
std::string CutStart(std::string_view text, std::size_t width);
