// Archive kinds, told by the name's extension as the catalog shows it (8.3, upper case).
#pragma once

#include <optional>
#include <string_view>

namespace arch {

enum class ArchiveKind { Arc, Zip, Lzh, Arj, Zoo, Rar, SevenZip, Cab, Tar, Tgz, Gz };

// The kind a file name's extension names, or none.
std::optional<ArchiveKind> ArchiveKindOf(std::string_view name);
// The kind an extension (".ZIP", upper case) names exactly, or none.
std::optional<ArchiveKind> ArchiveKindOfExtension(std::string_view ext);

}  // namespace arch
