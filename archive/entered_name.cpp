#include "archive/entered_name.h"

#include <array>
#include <string>

namespace arch {

namespace {

std::string UpperCase(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string_view Extension(std::string_view name) {
    const std::size_t dot = name.find_last_of("./\\");
    return dot == std::string_view::npos || name[dot] != '.' ? std::string_view() : name.substr(dot);
}

}  // namespace

bool IsImageName(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kImages{".IMG", ".IMA", ".DSK", ".VFD", ".IMD", ".VHD", ".ISO"};
    const std::string ext = UpperCase(Extension(name));
    for (std::string_view image : kImages)
        if (ext == image) return true;
    return false;
}

std::optional<EnteredAs> EnteredAsOf(std::string_view name) {
    if (IsImageName(name)) return EnteredAs{.image = true};
    const std::string ext = UpperCase(Extension(name));
    if (std::optional<ArchiveKind> kind = ArchiveKindOfExtension(ext)) return EnteredAs{.kind = *kind};
    return std::nullopt;
}

}  // namespace arch
