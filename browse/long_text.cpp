/*
 * Turns stored UTF-8 long names and paths into CP437 text, falling back to the DOS name or path,
 * and cuts text to a width; convert before cutting, since the cuts count bytes, one per CP437
 * character.
 */
#include "browse/long_text.h"

#include "catalog/catalog_node.h"
#include "catalog/long_names.h"
#include "platform/base/unicode_text.h"

std::string ShownLongName(const CatalogNode& entry) {
    const std::string_view name = long_names::Get(&entry, long_names::kName);
    return name.empty() ? entry.Name.str() : plat::Utf8ToCp437Shown(name);
}

std::string ShownLongPath(const CatalogNode& dirNode) {
    const std::string_view path = long_names::Get(&dirNode, long_names::kPath);
    return path.empty() ? std::string(DosPathOf(dirNode)) : plat::Utf8ToCp437Shown(path);
}

std::string ShownLongDirectory(const CatalogNode& entry, const CatalogNode& dirNode) {
    std::string path = ShownLongPath(dirNode);
    const std::string_view own = long_names::Get(&entry, long_names::kPath);
    // Drops the member's own name: "docs\a.txt" adds "\docs", while a path without a backslash
    // adds nothing.
    if (const std::size_t last = own.rfind('\\'); last != std::string_view::npos)
        path += "\\" + plat::Utf8ToCp437Shown(own.substr(0, last));
    return path;
}

std::string CutEnd(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    // An empty cut would have no last character to overwrite.
    if (width == 0) return {};
    std::string cut(text.substr(0, width));
    cut.back() = kCutMark;
    return cut;
}

std::string CutStart(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    if (width == 0) return {};
    // With width 4, "abcdef" leaves "cdef", which becomes "▒def".
    std::string cut(text.substr(text.size() - width));
    cut.front() = kCutMark;
    return cut;
}
