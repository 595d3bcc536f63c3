#include "archive/archive_kind.h"

#include <array>
#include <utility>

namespace arch {

namespace {

constexpr std::array<std::pair<std::string_view, ArchiveKind>, 11> kKinds{{
    {".ARC", ArchiveKind::Arc},
    {".ZIP", ArchiveKind::Zip},
    {".LZH", ArchiveKind::Lzh},
    {".ARJ", ArchiveKind::Arj},
    {".ZOO", ArchiveKind::Zoo},
    {".RAR", ArchiveKind::Rar},
    {".7Z", ArchiveKind::SevenZip},
    {".CAB", ArchiveKind::Cab},
    {".TAR", ArchiveKind::Tar},
    {".TGZ", ArchiveKind::Tgz},
    {".GZ", ArchiveKind::Gz},
}};

}  // namespace

std::optional<ArchiveKind> ArchiveKindOf(std::string_view name) {
    // The three DOS kinds have always been found anywhere in the name; an 8.3 name can
    // hold them only as its extension.
    for (const auto& [ext, kind] : kKinds) {
        const std::size_t at = name.find(ext);
        if (at == std::string_view::npos) continue;
        if (kind <= ArchiveKind::Lzh || at + ext.size() == name.size()) return kind;
    }
    return std::nullopt;
}

std::optional<ArchiveKind> ArchiveKindOfExtension(std::string_view ext) {
    for (const auto& [known, kind] : kKinds)
        if (ext == known) return kind;
    return std::nullopt;
}

}  // namespace arch
